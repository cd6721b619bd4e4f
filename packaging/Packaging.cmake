# What is installed besides the executable and the icons, and the Debian package made of it all
# by CPack (cpack -G DEB in the build folder; tools/package.sh configures a build for it).
include(GNUInstallDirs)
set(LOVEC_PACKAGING ${CMAKE_CURRENT_LIST_DIR})
# A stripped game also loses the compilers' notes, which nothing reads.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/lovec\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
# The menu starts the game by its absolute path, in the player's data folder.
set(LOVEC_GAME ${CMAKE_INSTALL_PREFIX}/games/lovec)
configure_file(${LOVEC_PACKAGING}/lovec.desktop ${CMAKE_BINARY_DIR}/packaging/lovec.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/lovec.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LOVEC_PACKAGING}/io.github.lovec_veverek.lovec.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The package is native, made by the project itself, so its changelog is changelog.gz.
# Manual pages and the changelog go compressed, without a time stamp so that builds repeat.
set(LOVEC_PACKED ${CMAKE_BINARY_DIR}/packaging)
set(LOVEC_PACKED_FILES)
foreach(name IN ITEMS lovec.6 changelog)
  add_custom_command(OUTPUT ${LOVEC_PACKED}/${name}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${LOVEC_PACKED}
                     COMMAND gzip -9n -c ${LOVEC_PACKAGING}/${name} > ${LOVEC_PACKED}/${name}.gz
                     DEPENDS ${LOVEC_PACKAGING}/${name} VERBATIM)
  list(APPEND LOVEC_PACKED_FILES ${LOVEC_PACKED}/${name}.gz)
endforeach()
add_custom_target(lovec_packed ALL DEPENDS ${LOVEC_PACKED_FILES})
install(FILES ${LOVEC_PACKED}/lovec.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${LOVEC_PACKED}/changelog.gz ${LOVEC_PACKAGING}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lovec)
set(CPACK_PACKAGE_VENDOR "Lovec veverek developers")
set(CPACK_PACKAGE_CONTACT "Lovec veverek developers <lovec-veverek@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game of a hunter and squirrels, in Czech")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A hunter walks without pause over a meadow and hunts squirrels with a sword
and a bow; from level 2 on, spruces stand on the meadow and the squirrels in
them throw spinning pine cones at him. Ten levels of 60 seconds each, a shop
between levels, and a table of the ten best results.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/lovec-veverek/lovec")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the executable links; the fonts it looks up are not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-texgyre, fonts-dejavu-core")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
include(CPack)
