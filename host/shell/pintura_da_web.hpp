// How the web process paints the page, chosen before it is spawned: it inherits the
// program's environment, so the choice is a variable set here, at start, before any
// thread runs (setenv is not thread-safe).
//
// The engine paints the page's tiles with the GPU by default, and where the till has no
// GPU that GPU is Mesa's software rasteriser, which keeps every painted surface and its
// caches in the web process's own memory: on the checkout, after a long sale, over a
// hundred MiB more than painting the same tiles on the processor, and more processor
// time too. The tiles are therefore painted on the processor on every till (with a GPU,
// the painted tiles are uploaded to it); they are composited as before. A value already
// in the environment (someone tuning a till) is left as it is.
//
// Not here: whether the web view composites at all (the engine decides, and the desktop
// test flows turn it off from outside).
#pragma once

namespace lumeno::shell {

// The variable and its value: no GPU painting threads, so the tiles are painted on the
// processor's painting threads.
inline constexpr const char* variavel_de_pintura = "WEBKIT_SKIA_GPU_PAINTING_THREADS";
inline constexpr const char* pintura_no_processador = "0";

// Sets the variable unless the environment already has it.
void escolher_pintura_da_web();

}  // namespace lumeno::shell
