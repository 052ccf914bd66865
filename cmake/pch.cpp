// The translation unit that builds the precompiled header (cmake/Mechline.cmake).
