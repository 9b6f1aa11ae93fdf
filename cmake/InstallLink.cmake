# A second name for an installed file: pn_install_link(TARGET LINK DESTINATION dir)
# makes dir/LINK a relative symbolic link to TARGET beside it. The folder is taken under
# the prefix given at install time (cmake --install --prefix, a package's staging
# folder), not the one configured; the link is listed in install_manifest.txt.
function(pn_install_link target link)
  cmake_parse_arguments(ARG "" "DESTINATION" "" ${ARGN})
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ARG_DESTINATION}/${link}\")
    message(STATUS \"Installing: \${link} -> ${target}\")
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -E create_symlink \"${target}\" \"\${link}\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"Cannot make the link \${link}\")
    endif()
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")")
endfunction()
