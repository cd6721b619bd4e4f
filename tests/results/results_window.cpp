// The results window as the player meets it after a game: its table, the save and the close.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "ResultsWindowFixture.h"
#include "ScoreTestSupport.h"
#include "assets/Assets.h"
#include "platform/Errors.h"
#include "platform/Text.h"
#include "platform/headless/Headless.h"
#include "results/Unit2.h"

namespace {

using Op = FaultyFiles::Op;

// Looks at the window before any showing, so each value here comes from building the form and not
// from a table. Later tests lean on two of them: cells start with the caption "Label1", and the
// save button starts enabled.
TEST_F(ResultsWindow, IsBuiltAsItsDescriptionSays)
{
    EXPECT_EQ(Form2->Caption.get(), "Form2");
    EXPECT_EQ(Form2->Left.get(), 452);
    EXPECT_EQ(Form2->Top.get(), 148);
    EXPECT_EQ(Form2->ClientWidth.get(), 300);
    EXPECT_EQ(Form2->ClientHeight.get(), 450);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(Form2->closing);

    // One picture, 3 headers, 10 rows of 3 cells, the edit box and 2 buttons: 1 + 3 + 30 + 1 + 2 =
    // 37. A control added to the form changes this number.
    ASSERT_EQ(Form2->controls().size(), 37u);
    EXPECT_EQ(Form2->controls().front(), Form2->Image1);  // drawn first, under everything
    EXPECT_EQ(Form2->Image1->bounds(), (plat::Rect{0, 0, 300, 450}));
    ASSERT_TRUE(Form2->Image1->Picture.get());
    EXPECT_EQ(Form2->Image1->Picture.get()->name(), "vysledky.jpg");

    struct Header {
        plat::Label* label;
        const char* caption;
        int left;
    };
    // Only the first element names Header. That fixes the type of the list, and the bare braces
    // after it are converted to it.
    for (const Header& h : {Header{Form2->Label21, "Jméno", 48}, {Form2->Label22, "Prestiž", 128}, {Form2->Label23, "Level", 208}}) {
        EXPECT_EQ(h.label->Caption.get(), h.caption);
        EXPECT_EQ(h.label->Left.get(), h.left);
        EXPECT_EQ(h.label->Top.get(), 8);
        EXPECT_EQ(h.label->Font.get(), (plat::Font{"Monotype Corsiva", 19, true, true, plat::clBlack}));
    }

    struct Row {
        const char *name, *prestige, *level;
        plat::Color color;
    };
    // The empty first element lets rows[r] use the same 1-based r as the label arrays. The label
    // numbers follow no single rule (the prestige column runs 20, 18, 17 ... 11, 25), so they are
    // written out rather than computed.
    const Row rows[11] = {{},
                          {"Label1", "Label20", "Label24", plat::clOlive},
                          {"Label2", "Label18", "Label26", plat::clSilver},
                          {"Label3", "Label17", "Label27", plat::clMaroon},
                          {"Label4", "Label16", "Label28", plat::clWhite},
                          {"Label5", "Label15", "Label29", plat::clWhite},
                          {"Label6", "Label14", "Label30", plat::clWhite},
                          {"Label7", "Label13", "Label31", plat::clWhite},
                          {"Label8", "Label12", "Label32", plat::clWhite},
                          {"Label9", "Label11", "Label33", plat::clWhite},
                          {"Label10", "Label25", "Label34", plat::clWhite}};
    for (int r = 1; r <= 10; ++r) {
        SCOPED_TRACE(r);
        plat::Label* cells[] = {Form2->nameLabels[r], Form2->prestigeLabels[r], Form2->levelLabels[r]};
        const char* names[] = {rows[r].name, rows[r].prestige, rows[r].level};
        const int lefts[] = {48, 128, 208};
        for (int c = 0; c < 3; ++c) {
            // A null cell has to end the test here, because the next lines go through the pointer.
            ASSERT_NE(cells[c], nullptr);
            EXPECT_EQ(cells[c]->Name, names[c]);
            // The lookup by name and the array slot must lead to the same control, or code using
            // one would fill a different cell than code using the other.
            EXPECT_EQ(Form2->find(names[c]), cells[c]);
            EXPECT_EQ(cells[c]->Left.get(), lefts[c]);
            // Row 1 sits at 40 and row 10 at 310, which leaves the last row above the edit box at
            // 340.
            EXPECT_EQ(cells[c]->Top.get(), 30 * r + 10);
            // The same placeholder stands in all 30 cells whatever their names. The other tests
            // take it as the mark of a row that was never loaded.
            EXPECT_EQ(cells[c]->Caption.get(), "Label1");
            EXPECT_EQ(cells[c]->Font.get(), (plat::Font{"Monotype Corsiva", 19, true, true, rows[r].color}));
        }
    }

    EXPECT_EQ(Form2->Edit1->bounds(), (plat::Rect{108, 340, 92, 25}));
    EXPECT_EQ(Form2->Edit1->Text.get(), "lovec");
    EXPECT_EQ(Form2->Edit1->Font.get().height, 15);
    EXPECT_EQ(Form2->Edit1->Font.get().color, plat::clBlack);
    EXPECT_EQ(Form2->SpeedButton1->bounds(), (plat::Rect{48, 380, 75, 25}));
    EXPECT_EQ(Form2->SpeedButton2->bounds(), (plat::Rect{158, 380, 75, 25}));
    EXPECT_EQ(Form2->SpeedButton1->Caption.get(), "Uložit");
    EXPECT_EQ(Form2->SpeedButton2->Caption.get(), "Zavřít");
    for (plat::SpeedButton* b : {Form2->SpeedButton1, Form2->SpeedButton2}) {
        EXPECT_EQ(b->Font.get().family, "Monotype Corsiva");
        EXPECT_EQ(b->Font.get().height, 16);
        EXPECT_EQ(b->Font.get().color, plat::clWindowText);
    }
    EXPECT_TRUE(Form2->SpeedButton1->Enabled.get());
}

TEST_F(ResultsWindow, FirstShowingCreatesAnEmptyTableAndEnablesSaving)
{
    // The button is built enabled, so it is switched off first; otherwise the check below would
    // pass even if the showing did nothing to it.
    Form2->SpeedButton1->Enabled = false;
    showResults([this] {
        // A failed ASSERT inside the lambda leaves only the lambda. The checks after showResults
        // still run.
        ASSERT_TRUE(exists("data.dat"));
        EXPECT_TRUE(readFile("data.dat").empty());
        EXPECT_TRUE(Form2->SpeedButton1->Enabled.get());
        EXPECT_EQ(Form2->focusedControl(), Form2->Edit1);
        EXPECT_EQ(drive.app().modalForm(), Form2);
    });
    // The checks above run only if the window really comes up, so the count guards against a test
    // that passes without looking.
    EXPECT_EQ(showings, 1);
    EXPECT_EQ(modalReturns, 1);
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(row(r), (std::vector<std::string>{"Label1", "Label1", "Label1"})) << r;
    EXPECT_TRUE(drive.errorTexts().empty());
}

TEST_F(ResultsWindow, ShowsTheFirstTenRowsAndRowsNotReadKeepTheirCaptions)
{
    // Fills rows 1 to 5 so that the next, shorter table has older captions to leave behind.
    writeFile("data.dat", tableBytes(falling(5, 500)));
    showResults();

    Bytes three = tableBytes({{"Cenek", 2000, 9}, {"b", -3, 2}, {"c", 0, 1}});
    // Index 1 is the first letter of the first record's name and index 4 its fourth, so "Cenek"
    // becomes "Čeněk". The file holds one byte for each letter, while the captions are compared as
    // UTF-8.
    three[1] = 0xC8;  // "Č"
    three[4] = 0xEC;  // "ě"
    writeFile("data.dat", three);
    showResults();
    EXPECT_EQ(row(1), (std::vector<std::string>{"Čeněk", "2000", "9"}));
    // A negative or zero prestige is a score like any other and does not mark an empty row.
    EXPECT_EQ(row(2), (std::vector<std::string>{"b", "-3", "2"}));
    EXPECT_EQ(row(3), (std::vector<std::string>{"c", "0", "1"}));
    // The table now has three records, so rows 4 and 5 still show the first showing's entries, and
    // row 6 was never filled.
    EXPECT_EQ(row(4), shown(falling(5, 500)[3]));
    EXPECT_EQ(row(5), shown(falling(5, 500)[4]));
    EXPECT_EQ(row(6), (std::vector<std::string>{"Label1", "Label1", "Label1"}));

    // Records 11 to 13 have no row to go to, and the load must end quietly at the tenth.
    writeFile("data.dat", tableBytes(falling(13)));
    showResults();
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(row(r), shown(falling(13)[r - 1])) << r;
    EXPECT_EQ(showings, 3);
}

TEST_F(ResultsWindow, SaveStoresTheTypedNameShowsTheNewTableAndDisablesItself)
{
    writeFile("data.dat", tableBytes(falling(3)));
    showResults([this] {
        replaceName("Čeněk Šťastný");
        drive.click(*Form2->SpeedButton1);
        EXPECT_FALSE(Form2->SpeedButton1->Enabled.get());
        // At most one entry a showing.
        drive.click(*Form2->SpeedButton1);
    });
    // The table held 1000, 900 and 800. The score of 950 goes in second, and the old second and
    // third rows move down by one.
    EXPECT_EQ(row(1), shown(falling(3)[0]));
    EXPECT_EQ(row(2), (std::vector<std::string>{"Čeněk Šťastný", "950", "5"}));
    EXPECT_EQ(row(3), shown(falling(3)[1]));
    EXPECT_EQ(row(4), shown(falling(3)[2]));
    // Storing an entry resets the score to prestige 0 and level 1. A dropped or failed save leaves
    // it alone, which is how the tests tell them apart.
    EXPECT_EQ(prestige, 0);
    EXPECT_EQ(level, 1);
    // Three old records and one new one: the second click added nothing.
    EXPECT_EQ(entriesOf(readFile("data.dat")).size(), 4u);

    // The next showing enables the button again and keeps the typed name.
    showResults([this] {
        EXPECT_TRUE(Form2->SpeedButton1->Enabled.get());
        EXPECT_EQ(Form2->Edit1->Text.get(), "Čeněk Šťastný");
    });
    EXPECT_EQ(modalReturns, 2);
    EXPECT_TRUE(drive.errorTexts().empty());
}

TEST_F(ResultsWindow, EnterInTheEditBoxNeitherSavesNorCloses)
{
    writeFile("data.dat", tableBytes(falling(2)));
    showResults([this] {
        drive.pressKey(*Form2, plat::Key::Enter);
        EXPECT_TRUE(Form2->Visible());
        EXPECT_EQ(Form2->Edit1->Text.get(), "lovec");
        EXPECT_TRUE(Form2->SpeedButton1->Enabled.get());
    });
    EXPECT_EQ(readFile("data.dat"), tableBytes(falling(2)));
    EXPECT_EQ(prestige, 950);
}

// One fault of the save: the first call of op on path gives result instead of doing its work, and
// the window must then show text.
struct SaveError {
    const char* what;
    Op op;
    const char* path;
    // A negative errno value, as a failing call hands it back.
    int64_t result;
    // The text as the window shows it, with a closing full stop that the exception's own text does
    // not have.
    const char* text;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside SaveError.
// Without it a failing case is printed as raw bytes.
void PrintTo(const SaveError& e, std::ostream* os) { *os << e.what; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base next
// to the one ResultsWindow already has.
class ResultsWindowSaveErrors : public ResultsWindow, public ::testing::WithParamInterface<SaveError> {};

// All four strike before the new table replaces the old one, so a retry is harmless. Errors
// without a wording of their own appear by number, such as EBUSY as 16. A rename is matched by its
// source name, "novd.dat".
const SaveError saveErrors[] = {
    {"read-only table", Op::Open, "data.dat", -EACCES, "File access denied."},
    {"disk full", Op::Write, "novd.dat", -ENOSPC, "Disk full."},
    {"rename refused", Op::Rename, "novd.dat", -EBUSY, "I/O error 16."},
    {"the disk fails while reading", Op::Read, "data.dat", -EIO, "I/O error 5."},
};

TEST_P(ResultsWindowSaveErrors, AreShownAndTheSameScoreCanBeSavedAgain)
{
    const SaveError& e = GetParam();
    writeFile("data.dat", tableBytes(falling(3)));
    FaultyFiles faulty;
    Form2->scoreFile = ScoreFile(faulty);
    showResults([&] {
        // Set only once the window is up. Showing it opens and reads "data.dat" too, and would use
        // up the open and read faults before the click.
        faulty.failAt(e.op, e.path, 1, e.result);
        drive.click(*Form2->SpeedButton1);
        EXPECT_EQ(drive.errorTexts(), (std::vector<std::string>{e.text}));
        EXPECT_EQ(readFile("data.dat"), tableBytes(falling(3)));
        // The button must stay enabled after a failure, since it is the player's only way to retry
        // with the score that was kept.
        EXPECT_TRUE(Form2->SpeedButton1->Enabled.get());
        EXPECT_EQ(row(2), shown(falling(3)[1]));
        EXPECT_EQ(prestige, 950);

        faulty.heal();
        drive.click(*Form2->SpeedButton1);
    });
    // The list keeps growing over the test, so a size of one means the retry reported nothing.
    EXPECT_EQ(drive.errorTexts().size(), 1u);
    EXPECT_EQ(row(2), (std::vector<std::string>{"lovec", "950", "5"}));
    EXPECT_FALSE(Form2->SpeedButton1->Enabled.get());
    EXPECT_EQ(prestige, 0);
    EXPECT_EQ(level, 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, ResultsWindowSaveErrors, ::testing::ValuesIn(saveErrors));

TEST_F(ResultsWindow, ReadOnlyTableOnShowingIsAccessDeniedAndStaysAsItWas)
{
    writeFile("data.dat", tableBytes(falling(3)));
    FaultyFiles faulty;
    // Set before the showing, so here it is the load that fails and not a save.
    faulty.failAt(Op::Open, "data.dat", 1, -EACCES);
    Form2->scoreFile = ScoreFile(faulty);
    Form2->SpeedButton1->Enabled = false;
    showResults();

    // A failed load is reported, but the window still appears.
    EXPECT_EQ(showings, 1);
    EXPECT_EQ(drive.errorTexts(), (std::vector<std::string>{"File access denied."}));
    EXPECT_EQ(readFile("data.dat"), tableBytes(falling(3)));
    EXPECT_EQ(row(1), (std::vector<std::string>{"Label1", "Label1", "Label1"}));
    EXPECT_FALSE(Form2->SpeedButton1->Enabled.get());
}

// By the time the folder "." is synced, the rename has put the new table in place. The window has
// to treat the entry as stored despite the error: if the score and button were kept for a retry,
// the same entry would go in twice.
TEST_F(ResultsWindow, FailureAfterTheRenameIsShownButTheEntryIsStoredOnce)
{
    writeFile("data.dat", tableBytes(falling(3)));
    FaultyFiles faulty;
    Form2->scoreFile = ScoreFile(faulty);
    showResults([&] {
        faulty.failAt(Op::Fsync, ".", 1, -EIO);
        drive.click(*Form2->SpeedButton1);
        EXPECT_EQ(drive.errorTexts(), (std::vector<std::string>{"I/O error 5."}));
        EXPECT_FALSE(Form2->SpeedButton1->Enabled.get());
        EXPECT_EQ(row(2), (std::vector<std::string>{"lovec", "950", "5"}));
        EXPECT_EQ(prestige, 0);
        EXPECT_EQ(level, 1);
        drive.click(*Form2->SpeedButton1);
    });
    // Exactly one new entry, between 1000 and 900, even after the second click.
    EXPECT_EQ(entriesOf(readFile("data.dat")), ([] {
                  auto t = falling(3);
                  t.insert(t.begin() + 1, {"lovec", 950, 5});
                  return t;
              }()));
    EXPECT_EQ(drive.errorTexts().size(), 1u);
}

TEST_F(ResultsWindow, ADroppedEntryLeavesTheScoreAndStillEndsTheSaving)
{
    writeFile("data.dat", tableBytes(falling(10)));
    // The ten records run from 1000 down to 100. A prestige of 50 beats none of them and the table
    // is full, so there is no place for it.
    prestige = 50;
    showResults([this] { drive.click(*Form2->SpeedButton1); });
    EXPECT_EQ(readFile("data.dat"), tableBytes(falling(10)));
    EXPECT_EQ(prestige, 50);
    EXPECT_EQ(level, 5);
    // Nothing failed, so there is nothing to retry, and the button goes off just as after a stored
    // entry.
    EXPECT_FALSE(Form2->SpeedButton1->Enabled.get());
    EXPECT_TRUE(drive.errorTexts().empty());
}

TEST_F(ResultsWindow, LoadErrorOnShowingKeepsTheRowsReadBeforeIt)
{
    writeFile("data.dat", tableBytes(falling(4)));
    FaultyFiles faulty;
    // The load reads one record at a time, so the third read belongs to row 3. A result of 0 means
    // end of file, although the file holds four records.
    faulty.failAt(Op::Read, "data.dat", 3, 0);
    Form2->scoreFile = ScoreFile(faulty);
    Form2->SpeedButton1->Enabled = false;
    showResults();

    EXPECT_EQ(modalReturns, 1);
    EXPECT_EQ(drive.errorTexts(), (std::vector<std::string>{"Read beyond end of file."}));
    EXPECT_EQ(row(2), shown(falling(4)[1]));
    EXPECT_EQ(row(3), (std::vector<std::string>{"Label1", "Label1", "Label1"}));
    // The button is enabled only by a load that runs to its end, not by one that filled some rows.
    EXPECT_FALSE(Form2->SpeedButton1->Enabled.get());
}

TEST_F(ResultsWindow, CloseButtonEndsTheProgramWithoutASecondShowing)
{
    // Closing the game window brings up the results, and the click at 50 lands while they are
    // open. Both steps are queued first and run by advance.
    drive.at(0, [this] { game->Close(); });
    drive.at(50, [this] { drive.click(*Form2->SpeedButton2); });
    drive.advance(100);

    EXPECT_TRUE(Form2->closing);
    // The close button also takes the game window down, and that must not bring the results up
    // again as the first close did.
    EXPECT_EQ(showings, 1);
    EXPECT_EQ(modalReturns, 1);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(game->Visible());
    EXPECT_TRUE(drive.app().terminated());
}

// The counterpart of the close button: closing stays false, and only the results window goes away.
TEST_F(ResultsWindow, ClosingThroughTheFrameReturnsToTheGame)
{
    showResults();
    EXPECT_EQ(modalReturns, 1);
    EXPECT_FALSE(Form2->closing);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(game->Visible());
    EXPECT_FALSE(drive.app().terminated());
}

TEST_F(ResultsWindow, RowsAreDrawnInTheirColoursOverTheBackground)
{
    // The four rows hold the same text, so only their colours can tell them apart.
    writeFile("data.dat", tableBytes({{"MMMM", 8888, 8}, {"MMMM", 8888, 8}, {"MMMM", 8888, 8}, {"MMMM", 8888, 8}}));
    plat::RgbImage img;
    // The picture has to be taken while the window is up, since it is hidden again when
    // showResults returns.
    showResults([&] { img = drive.render(*Form2); });
    ASSERT_EQ(img.width, 300);
    ASSERT_EQ(img.height, 450);

    // Adds up the differences of the three channels, which lets slightly blended letter pixels
    // count. With the usual values the nearest two of the four colours, olive (128, 128, 0) and
    // maroon (128, 0, 0), are 128 apart, so no pixel can be within 60 of both.
    auto closeTo = [](plat::Color a, plat::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60;
    };
    // One matching pixel is enough. The bounds are cut at the image's right and bottom edges so
    // that no pixel outside it is read.
    auto anyPixel = [&](const plat::Rect& r, plat::Color c) {
        for (int y = r.top; y < r.bottom() && y < img.height; ++y)
            for (int x = r.left; x < r.right() && x < img.width; ++x)
                if (closeTo(img.pixel(x, y), c))
                    return true;
        return false;
    };
    const plat::Color colours[] = {plat::clOlive, plat::clSilver, plat::clMaroon, plat::clWhite};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_TRUE(anyPixel(Form2->nameLabels[r]->bounds(), colours[r - 1])) << r;
        EXPECT_TRUE(anyPixel(Form2->levelLabels[r]->bounds(), colours[r - 1])) << r;
    }
    // Between the rows lies the background picture, not the window's face colour.
    EXPECT_EQ(img.pixel(20, 200), Form2->Image1->Picture.get()->pixel(20, 200));
    // The point is left of the first column, which starts at 48, so no text covers it. This check
    // gives the one before it its meaning: a picture that had the face colour there would prove
    // nothing.
    EXPECT_NE(img.pixel(20, 200), plat::clBtnFace);
}

}
