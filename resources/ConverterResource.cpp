// The resources live in this library; this file gives it something to compile.
namespace resources {
int linked() {
    return 1;
}
} // namespace resources
