// The headers of the test programs, compiled once per build (see cmake/BuildSpeed.cmake):
// all of QtCore, and the Gui and Widgets classes the tests drive.
// <QtTest> itself stays out: its macros differ from one test folder to the next.
#pragma once

#include <QtCore/QtCore>

#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <vector>
