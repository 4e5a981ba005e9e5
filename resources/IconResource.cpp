// The icon resource lives in this library; this file gives it something to compile.
namespace resources {
int iconLinked() {
    return 1;
}
} // namespace resources
