# What an installation holds, and the Debian package made of it
# (cmake --build BUILD --target package).
#
# The version is the project's: the binary's --version, the man page and the
# package all take PROJECT_VERSION. The shells' completion scripts are asked of
# the binary (bonferroni --completion SHELL), so they name exactly the options
# it takes.
include(GNUInstallDirs)

set(BONFERRONI_MAINTAINER "the bonferroni authors <bonferroni@example.org>"
  CACHE STRING "The package's Maintainer field")

set(run_to_file ${CMAKE_SOURCE_DIR}/cmake/run_to_file.cmake)
set(generated ${CMAKE_BINARY_DIR}/generated)
configure_file(docs/bonferroni.1.in ${generated}/bonferroni.1 @ONLY)
# A native package's changelog: the one entry of this version.
configure_file(packaging/changelog.in ${generated}/changelog @ONLY)

# Man pages and changelogs go in compressed, as Debian has them (-n: no time
# stamp, so the same sources make the same bytes).
set(generated_files)
foreach(file bonferroni.1 changelog)
  add_custom_command(OUTPUT ${generated}/${file}.gz
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${generated}/${file}.gz -P ${run_to_file} -- gzip -9 -n -c ${generated}/${file}
    DEPENDS ${generated}/${file} ${run_to_file} VERBATIM)
  list(APPEND generated_files ${generated}/${file}.gz)
endforeach()

# The completion scripts: bash's by the command's name, zsh's as _bonferroni,
# fish's as bonferroni.fish, each in a folder its shell reads. Bash's
# bash-completion looks in share/bash-completion/completions under /usr and
# /usr/local alike; zsh's and fish's folders depend on the prefix given at
# install time (cmake/install_completion.cmake).
set(completion_files)
foreach(shell bash zsh fish)
  set(name_bash bonferroni)
  set(name_zsh _bonferroni)
  set(name_fish bonferroni.fish)
  set(script ${generated}/completion/${shell}/${name_${shell}})
  add_custom_command(OUTPUT ${script}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${script} -P ${run_to_file} -- $<TARGET_FILE:bonferroni> --completion ${shell}
    DEPENDS bonferroni ${run_to_file} VERBATIM)
  list(APPEND completion_files ${script})
endforeach()
install(FILES ${generated}/completion/bash/bonferroni DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(CODE "set(BONFERRONI_COMPLETION_DIR \"${generated}/completion\")
  set(BONFERRONI_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(SCRIPT cmake/install_completion.cmake)
file(MAKE_DIRECTORY ${generated}/completion/bash ${generated}/completion/zsh ${generated}/completion/fish)
add_custom_target(bonferroni_installed_files ALL DEPENDS ${generated_files} ${completion_files})

install(TARGETS bonferroni RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${generated}/bonferroni.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md packaging/copyright ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bonferroni)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${BONFERRONI_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "critical values and adjusted p-values for multiple comparisons")
set(CPACK_PACKAGE_DESCRIPTION "Given the experimentwise error rate and the number of planned comparisons,
bonferroni finds the critical value one comparison must reach for Z,
Student's t, F, Pearson's r or chi-squared. On the command line it prints
exact values, tables over lists of inputs, Sidak and Holm rates, in text,
CSV, JSON or Markdown. bonferroni adjust takes the user's own p-values
(operands, standard input or a CSV column) and gives the adjusted p-values
and verdicts of eight methods, Bonferroni to Benjamini-Yekutieli; with
observed statistics (t --observed ...) it computes their p-values first.
Without arguments it is an 80 x 25 terminal page that shows every search
homing in on its answer and prints the result.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BONFERRONI_MAINTAINER})
# The binary links only the C and C++ runtime; dpkg-shlibdeps names their
# packages and versions where it is installed.
find_program(BONFERRONI_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(BONFERRONI_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()
# Two builds of one commit make the same bytes: the package's dates are the
# commit's (packaging/reproducible.cmake.in); the man page and the changelog
# are gzipped without a time stamp.
set(BONFERRONI_CHANGELOG_EPOCH 1797811200)
configure_file(packaging/reproducible.cmake.in ${generated}/reproducible.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${generated}/reproducible.cmake)
include(CPack)
