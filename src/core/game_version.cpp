namespace vt {
const char* GameVersion() { return "0.1.0"; }
}  // namespace vt
