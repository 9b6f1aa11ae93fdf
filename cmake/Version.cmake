# The version is set once, in project() of the top CMakeLists.txt. Code takes it from
# the header PnVersion.h (library pn_version); the help files, the manual pages and the
# metainfo are written with it; debian/changelog must name the same one (the test
# VersionAgreesEverywhere).
configure_file(${CMAKE_CURRENT_LIST_DIR}/PnVersion.h.in ${PROJECT_BINARY_DIR}/generated/PnVersion.h
               @ONLY)
add_library(pn_version INTERFACE)
target_include_directories(pn_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
