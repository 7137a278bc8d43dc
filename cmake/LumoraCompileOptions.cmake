# Flags every target of the project shares.

# The engine's results must be bit-identical to its straightforward reading:
# no fused multiply-add contraction and no fast-math anywhere.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(LUMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# lumora_target_warnings(<target>) turns on the project's warning set for one target.
function(lumora_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                           -Wnon-virtual-dtor -Woverloaded-virtual
                                           -Wformat=2 -Wimplicit-fallthrough)
  if(LUMORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
