#pragma once
#include "platform/WindowDescription.h"
#include "results/Unit2.h"

// The stored design layout of the results window. TForm2's constructor builds the form from it;
// FormCreate then places the components.
const plat::WindowDescription<TForm2>& form2Description();
