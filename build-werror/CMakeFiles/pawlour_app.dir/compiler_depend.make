# Empty compiler generated dependencies file for pawlour_app.
# This may be replaced when dependencies are built.
