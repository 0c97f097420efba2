# What the folders' build files share.

# Gives a target the sanitizers of this build. Only the resource generator goes without them.
function(rpg_sanitize target)
    if(RPG_SANITIZE)
        target_compile_options(${target} PRIVATE
            -fsanitize=${RPG_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PUBLIC -fsanitize=${RPG_SANITIZE})
    endif()
endfunction()

# Precompiles the standard library, and any further <headers>, for a target of many files.
function(rpg_precompile target)
    target_precompile_headers(${target} PRIVATE
        <algorithm> <array> <atomic> <chrono> <cmath> <deque> <functional> <map> <memory> <mutex> <optional> <set>
        <span> <string> <string_view> <unordered_map> <variant> <vector> ${ARGN})
    if(CCACHE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()
endfunction()

# Collects the sources below the given folders, so that a new file needs no edit of a build file.
function(rpg_sources variable)
    list(TRANSFORM ARGN APPEND /*.cpp)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
    set(${variable} ${found} PARENT_SCOPE)
endfunction()
