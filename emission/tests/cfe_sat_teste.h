// What the CF-e SAT tests share: the emulated SAT device (fiscal/sat/tests/sat_emulador.c),
// kept loaded by the test so that its script and what it issued outlive the component's
// release of the library at the end of each action, and the send routines' fixture with the
// company using that device (homologation, its activation code, the receipt printer a file).
// The test defines QV_SAT_EMULADOR, the library's path. Header-only; main thread.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "emission/enviar_dfe.h"
#include "emission/tests/envio_nfce_teste.h"
#include "platform/db/query.h"

namespace qvtest {

class TEmuladorSAT {
public:
  TEmuladorSAT() : h_(dlopen(QV_SAT_EMULADOR, RTLD_NOW)) {
    if (!h_) return;
    configurar_ = reinterpret_cast<void (*)(const char*, const char*)>(dlsym(h_, "EmuladorConfigurar"));
    estado_ = reinterpret_cast<const char* (*)(const char*)>(dlsym(h_, "EmuladorEstado"));
    aoEmitir_ = reinterpret_cast<void (*)(void (*)(const char*))>(dlsym(h_, "EmuladorAoEmitir"));
  }
  ~TEmuladorSAT() {
    if (aoEmitir_) aoEmitir_(nullptr);
    Acao() = nullptr;
    if (h_) dlclose(h_);
  }
  TEmuladorSAT(const TEmuladorSAT&) = delete;
  TEmuladorSAT& operator=(const TEmuladorSAT&) = delete;

  // EmuladorConfigurar: "reiniciar", "codigoDeAtivacao", "falhar", "perder", "ignorar"...
  void operator()(const char* chave, const char* valor) {
    ASSERT_NE(configurar_, nullptr) << dlerror();
    configurar_(chave, valor);
  }
  // What the device did since "reiniciar": sales and cancellations issued, the last sale's key.
  int Vendas() const { return std::stoi(Estado("vendas")); }
  int Cancelamentos() const { return std::stoi(Estado("cancelamentos")); }
  std::string UltimaChave() const { return Estado("chave"); }
  // `f` runs inside each sale or cancellation the device issues (with the command's name),
  // before its answer goes back; nullptr removes it.
  void AoEmitir(std::function<void(const std::string& comando)> f) {
    Acao() = std::move(f);
    if (aoEmitir_) aoEmitir_(Acao() ? &Chama : nullptr);
  }

private:
  std::string Estado(const char* chave) const { return estado_ ? estado_(chave) : "-1"; }
  static std::function<void(const std::string&)>& Acao() {
    static std::function<void(const std::string&)> acao;
    return acao;
  }
  static void Chama(const char* comando) {
    if (Acao()) Acao()(comando);
  }

  void* h_;
  void (*configurar_)(const char*, const char*) = nullptr;
  const char* (*estado_)(const char*) = nullptr;
  void (*aoEmitir_)(void (*)(const char*)) = nullptr;
};

// The device's activation code in the company's rows and in the emulator.
inline constexpr const char* kCodigoAtivacaoSATTeste = "S3GR3D0-AT1V";

class TCFeSATTest : public TEnvioNFCeTest {
protected:
  // The deriving fixture sets complementos_ first.
  void SetUp() override {
    TEnvioNFCeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Emulador("reiniciar", "");
    Emulador("codigoDeAtivacao", kCodigoAtivacaoSATTeste);
    Sql(std::string("update parametros_nota set utiliza_sat = 'S', sat_modelo = 2, sat_ambiente = 2,"
                    " sat_codativacao = '") +
        kCodigoAtivacaoSATTeste + "', sat_chavetravenquist = 'SGR-SAT SISTEMA DE GESTAO'");
    Sql("update parametros set insc_municipal = '12345', perguntaimprimenfce = 'N'");
    Ini({{"SAT", "NOME_DLL", QV_SAT_EMULADOR},
         {"IMPRESSORAS", "CAIXA", dir_.File("caixa.bin")},
         {"IMPRESSORAS", "TIPOCAIXA", "EPSON"}});
    Cad().parametros_nota.Close();
    Cad().parametros_nota.Open();
  }

  // One action of the send dialog on row 100, with complementos_.
  emission::RespostaEnvioDFe Acao(const std::string& acao) {
    AbreNota();
    auto f = NovoForm();
    f->acao = acao;
    f->Timer1Timer();
    return f->resposta;
  }

  std::string Coluna(const std::string& coluna) {
    db::TQuery q(&Conn());
    q.SetSQL("select " + coluna + " as v from nota where codigo = 100");
    q.Open();
    return q.FieldByName("v").AsString();
  }

  TEmuladorSAT Emulador;
};

}  // namespace qvtest
