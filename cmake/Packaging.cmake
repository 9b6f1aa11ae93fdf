# `cpack -G DEB` in the build folder: one Debian package, plenna-diary, holding what
# `cmake --install` puts under /usr. Its dependencies are computed from the programs'
# shared libraries (dpkg-shlibdeps, of dpkg-dev).
set(CPACK_PACKAGE_NAME plenna-diary)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The PlennaDiary engineers")
set(CPACK_PACKAGE_CONTACT "PlennaDiary engineers <plenna-diary@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "week diary with styled text, and a copy command that keeps attributes")
set(CPACK_PACKAGE_DESCRIPTION
    "PlennaDiary shows one week at a time as seven day panes of styled text, with three
small month calendars; each year is one UTF-8 text file with its styles in extended
attributes. Replix copies files and folders with their data, attributes, links and times.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The help menu shows the help files in the desktop's text editor; Japanese dates and
# holidays want a Japanese font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-ipafont-gothic | fonts-noto-cjk")
include(CPack)
