# Read by cpack before it packs the Debian package: every file and member of the package
# then carries the time of the source's last commit (tools/source_date_epoch.sh) rather than
# the time it was built, so that the same commit packs to the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND bash ${CPACK_GRONAX_SOURCE_DIR}/tools/source_date_epoch.sh
                  OUTPUT_VARIABLE source_date_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(ENV{SOURCE_DATE_EPOCH} ${source_date_epoch})
endif()
