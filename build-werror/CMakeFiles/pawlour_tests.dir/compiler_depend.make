# Empty compiler generated dependencies file for pawlour_tests.
# This may be replaced when dependencies are built.
