// The converter resource lives in this library; this file gives it something to compile.
namespace resources {
int converterLinked() {
    return 1;
}
} // namespace resources
