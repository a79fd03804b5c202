// Headless line-protocol driver (filled in as the game grows).
namespace vt::headless {}
