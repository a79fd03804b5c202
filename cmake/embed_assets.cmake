# Writes a C++ source holding every layout file as text, so the game never
# depends on where it is started from. Called with OUT, ROOT and FILES.
set(body "// Generated from assets/: do not edit.\n#include <string_view>\n#include \"platform/assets.h\"\nnamespace vt {\nnamespace {\nconst EmbeddedAsset kAssets[] = {\n")
foreach(f ${FILES})
  file(READ ${f} content)
  file(RELATIVE_PATH rel ${ROOT} ${f})
  string(APPEND body "  {\"${rel}\", R\"vtasset(${content})vtasset\"},\n")
endforeach()
string(APPEND body "  {\"\", \"\"},\n};\n}  // namespace\nstd::span<const EmbeddedAsset> EmbeddedAssets() { return {kAssets, sizeof(kAssets) / sizeof(kAssets[0]) - 1}; }\n}  // namespace vt\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
