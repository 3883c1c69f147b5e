# The installation tree: bin (the programs install themselves there), ini, dat, hlp, man and
# wrk/work. The INI files are written from the templates data/ini/*.in at install time, with
# @QIRO_ROOT@ replaced by the absolute root of the tree being installed, so that an installed
# tree finds its own data wherever it is put (also with `cmake --install <build> --prefix X`).
# INI lines end in CR LF like every text file of the system.

set(QIRO_DATA_DIR ${PROJECT_SOURCE_DIR}/data)

# The text sources of the help pages (*.txt) and of the manual (*.ms) stay out: the build makes
# the pages and the manual from them.
foreach(sub dat hlp man)
  if(IS_DIRECTORY ${QIRO_DATA_DIR}/${sub})
    install(DIRECTORY ${QIRO_DATA_DIR}/${sub}/ DESTINATION ${sub} PATTERN "*.txt" EXCLUDE PATTERN "*.ms" EXCLUDE)
  endif()
endforeach()

install(CODE "
  set(qiro_root \"\${CMAKE_INSTALL_PREFIX}\")
  if(NOT IS_ABSOLUTE \"\${qiro_root}\")
    get_filename_component(qiro_root \"\${qiro_root}\" ABSOLUTE)
  endif()
  string(REGEX REPLACE \"/+$\" \"\" qiro_root \"\${qiro_root}\")
  set(qiro_dest \"\$ENV{DESTDIR}\${qiro_root}\")
  foreach(dir bin ini dat dat/nuc dat/saf dat/ext dat/mis dat/rsk dat/bio hlp man wrk/work)
    file(MAKE_DIRECTORY \"\${qiro_dest}/\${dir}\")
  endforeach()
  file(GLOB qiro_ini_templates \"${QIRO_DATA_DIR}/ini/*.in\")
  foreach(template IN LISTS qiro_ini_templates)
    get_filename_component(name \"\${template}\" NAME)
    string(REGEX REPLACE \"[.]in$\" \"\" name \"\${name}\")
    set(QIRO_ROOT \"\${qiro_root}\")
    message(STATUS \"Writing: \${qiro_dest}/ini/\${name}\")
    configure_file(\"\${template}\" \"\${qiro_dest}/ini/\${name}\" @ONLY NEWLINE_STYLE CRLF)
  endforeach()
")
