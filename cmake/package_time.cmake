# Read by cpack before it packs: the package's file times are those of the
# last commit, unless SOURCE_DATE_EPOCH already says otherwise, so the same
# tree gives the same package wherever and whenever it is built. Outside a git
# checkout the times are the files' own.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND git -C "${CPACK_ZONEDIAL_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE epoch
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE status)
  if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  endif()
endif()
