#pragma once
#include "platform/db/sqlite/server/ServerModel.h"
#include "session/U_Datamodule_Library.h"
#include "support/SuiteDatabase.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The shared data module over the test plant's database, logging in by itself; records every
// SET ROLE and SET_EMPRESA the server receives.
class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto& suite = testsupport::SuiteDatabase::instance();
        suite.exportToEnvironment();
        qputenv("R212_PROGRAM_DIR", programDir.path().toUtf8());
        auto& model = db::sqlite::ServerModel::instance();
        savedRole = model.setRole;
        model.setRole = [this](db::sqlite::ServerSession& s, const QString& role, const QString& password) {
            roles.push_back(role);
            savedRole(s, role, password);
        };
        const auto* setEmpresa = model.find(QStringLiteral("ZEPRA.PKG_ZEPRA.SET_EMPRESA"));
        ASSERT_NE(setEmpresa, nullptr);
        savedSetEmpresa = setEmpresa->fn;
        model.addProcedure(QStringLiteral("ZEPRA.PKG_ZEPRA.SET_EMPRESA"), 1,
                           [this](db::sqlite::ServerSession& s, const std::vector<QVariant>& args) {
                               companies.push_back(args.at(0).toDouble());
                               return savedSetEmpresa(s, args);
                           });
    }

    void TearDown() override
    {
        dataModule.reset();
        auto& model = db::sqlite::ServerModel::instance();
        model.setRole = savedRole;
        model.addProcedure(QStringLiteral("ZEPRA.PKG_ZEPRA.SET_EMPRESA"), 1, savedSetEmpresa);
        qunsetenv("R212_PROGRAM_DIR");
    }

    TDataModule_Library& module()
    {
        if (!dataModule)
            dataModule = std::make_unique<TDataModule_Library>();
        return *dataModule;
    }

    QTemporaryDir programDir;
    std::unique_ptr<TDataModule_Library> dataModule;
    std::vector<QString> roles;
    std::vector<double> companies;
    decltype(db::sqlite::ServerModel::setRole) savedRole;
    db::sqlite::StoredRoutine savedSetEmpresa;
};
