#include "AcrobatStandIn.h"
#include "ComponentRegistry.h"
#include "EmptyRegistry.h"
#include "GflAxStandIn.h"
#include "RuntimeError.h"

#include <QTest>

using namespace components;

class ComponentRegistryTest : public QObject {
    Q_OBJECT

    // The number of the error creating progId raises, or 0 when it creates an object.
    static int creationError(const QString& progId) {
        try {
            // A null result gives -1, so it is never mistaken for success (0) or for the 429
            // expected below.
            return CreateObject(progId) ? 0 : -1;
        } catch (const platform::RuntimeError& error) {
            return error.number();
        }
    }

private slots:
    void standInsAreRegistered_data() {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("kind");
        QTest::newRow("application") << "AcroExch.app"
                                     << "app";
        QTest::newRow("document") << "AcroExch.PDDoc"
                                  << "doc";
        QTest::newRow("imaging") << "GflAx.GflAx"
                                 << "gflax";
        // Identifiers match whatever their case: the lower-case form still yields a document
        // object.
        QTest::newRow("other case") << "acroexch.pddoc"
                                    << "doc";
    }
    void standInsAreRegistered() {
        QFETCH(QString, progId);
        QFETCH(QString, kind);
        const std::shared_ptr<AutomationObject> object = CreateObject(progId);
        // For each row exactly one of the three casts succeeds, the one named by kind.
        QCOMPARE(dynamic_cast<AcroApp*>(object.get()) != nullptr, kind == "app");
        QCOMPARE(dynamic_cast<AcroPDDoc*>(object.get()) != nullptr, kind == "doc");
        QCOMPARE(dynamic_cast<GflAx*>(object.get()) != nullptr, kind == "gflax");
        QVERIFY(CreateObject(progId) != object); // a new object every time
    }

    void unknownIdentifierCannotBeCreated() {
        // An identifier that no factory is registered under fails with number 429 and the
        // description checked below.
        QCOMPARE(creationError(QStringLiteral("Word.Application")), 429);
        try {
            CreateObject(QStringLiteral("Word.Application"));
        } catch (const platform::RuntimeError& error) {
            QCOMPARE(error.description(), QStringLiteral("ActiveX component can't create object"));
        }
    }

    void registryCanBeReplaced() {
        {
            // While none lives, CreateObject looks in its registry, which starts with no entries,
            // so even a built-in identifier fails.
            EmptyRegistry none;
            QCOMPARE(creationError(QStringLiteral("AcroExch.app")), 429);
            none.registry.add(QStringLiteral("AcroExch.app"),
                              [] { return std::make_shared<AcroApp>(); });
            QCOMPARE(creationError(QStringLiteral("AcroExch.app")), 0);
            QCOMPARE(creationError(QStringLiteral("GflAx.GflAx")), 429);
            // A factory that returns null still counts as not creatable: CreateObject raises 429
            // instead of handing back null.
            none.registry.add(QStringLiteral("GflAx.GflAx"), [] { return nullptr; });
            QCOMPARE(creationError(QStringLiteral("GflAx.GflAx")), 429);
        }
        // Once none is destroyed the built-in entries are back, so the imaging identifier creates
        // an object again.
        QCOMPARE(creationError(QStringLiteral("GflAx.GflAx")), 0);
    }
};

QTEST_GUILESS_MAIN(ComponentRegistryTest)
#include "tst_componentregistry.moc"
