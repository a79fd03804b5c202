namespace vt::headless {}
