// A program that does nothing: built with and without the version note.
int main() {
    return 0;
}
