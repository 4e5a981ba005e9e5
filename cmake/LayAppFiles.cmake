# Copies the installation files (everything in SOURCE but the build file) into DESTINATION,
# keeping permissions so that the scripts stay executable.
file(COPY ${SOURCE}/ DESTINATION ${DESTINATION}
     PATTERN CMakeLists.txt EXCLUDE)
