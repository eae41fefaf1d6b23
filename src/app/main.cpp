#include <iostream>

int main() {
    std::cout << "gridfire\n";
    return 0;
}
