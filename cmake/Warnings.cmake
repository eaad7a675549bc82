# The warnings every target of the project is built with. They are set per target, so code
# that includes the project (or is included by it) keeps its own flags. BULWARK_WERROR turns
# them into errors; the test command and the presets set it, a plain build leaves it off so a
# newer or different compiler with new warnings still builds the game.
option(BULWARK_WERROR "Treat the project's warnings as errors" OFF)

function(bulwark_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(BULWARK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(EMSCRIPTEN)
    # Its clang 14 takes the coroutine types from <experimental/coroutine> (engine/Coroutine.h).
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
  endif()
endfunction()
