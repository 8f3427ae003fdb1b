# Run by cmake --install (and by CPack): puts the zsh and fish completion
# scripts where those shells look under the prefix given at install time.
# BONFERRONI_COMPLETION_DIR holds the scripts the build made; BONFERRONI_DATADIR
# is the data folder relative to the prefix.
#
# - A prefix that ends in /usr is a distribution's tree (the package, or a
#   staged copy of it): Debian's vendor folders, zsh/vendor-completions and
#   fish/vendor_completions.d.
# - Any other prefix: zsh's own share/zsh/site-functions, which Debian's zsh
#   reads under /usr/local. Fish reads no folder of /usr/local unless
#   XDG_DATA_DIRS names it, so under /usr/local its script goes to the
#   administrator's folder fish always reads, /etc/fish/completions; under any
#   other prefix to share/fish/vendor_completions.d there (fish reads it
#   through XDG_DATA_DIRS, and as the user's own under ~/.local).
set(datadir "${CMAKE_INSTALL_PREFIX}/${BONFERRONI_DATADIR}")
if(CMAKE_INSTALL_PREFIX MATCHES "/usr/?$")
  set(zsh_folder "${datadir}/zsh/vendor-completions")
  set(fish_folder "${datadir}/fish/vendor_completions.d")
else()
  set(zsh_folder "${datadir}/zsh/site-functions")
  if(CMAKE_INSTALL_PREFIX MATCHES "^/usr/local/?$")
    set(fish_folder /etc/fish/completions)
  else()
    set(fish_folder "${datadir}/fish/vendor_completions.d")
  endif()
endif()
file(INSTALL DESTINATION "${zsh_folder}" TYPE FILE FILES "${BONFERRONI_COMPLETION_DIR}/zsh/_bonferroni")
file(INSTALL DESTINATION "${fish_folder}" TYPE FILE FILES "${BONFERRONI_COMPLETION_DIR}/fish/bonferroni.fish")
