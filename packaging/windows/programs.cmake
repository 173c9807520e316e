# The Windows programs: harlix.exe, a window program (no console window of
# its own), and harlix-cli.exe, the same program as a console program for
# scripts and the runs without a window (--help, --version, --show-status,
# --read-journal, --export-journal): a console program's output reaches the
# console or pipe it was started from, and the shell waits for it and sees
# its exit code. Both carry the logo and a version resource.
enable_language(RC)

function(harlix_windows_resources target description)
  set(HARLIX_PROGRAM ${target})
  set(HARLIX_DESCRIPTION "${description}")
  set(HARLIX_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/harlix.ico)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
endfunction()

set_target_properties(harlix PROPERTIES WIN32_EXECUTABLE ON)
harlix_windows_resources(harlix "harlix - service tool for Vantrel controllers")

add_executable(harlix-cli main.cpp)
target_compile_definitions(harlix-cli PRIVATE HARLIX_VERSION="${PROJECT_VERSION}")
target_link_libraries(harlix-cli PRIVATE harlix_app)
harlix_windows_resources(harlix-cli "harlix for the console - service tool for Vantrel controllers")
