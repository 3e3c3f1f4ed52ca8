// What the NFS-e component's tests share: a recording provider registered under every class
// name the selection table can give, a recording mail component and printed form, and a
// component configured with the fixture services INI whose waits are recorded instead of
// slept. Header-only: each test program compiles only its own _test.cpp.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fiscal/core/dfe.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_danfse_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/nfsex_provider_manager.h"
#include "fiscal/nfse/provider/nfsex_provider_base.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace nfse::teste {

// A provider that records each entry called and lets the test act inside it. Its documents
// are a small XML of its own: GerarXml writes <Rps><Numero>n</Numero><Serie>s</Serie></Rps>,
// LerXML reads Numero (of the NFS-e when the text holds "<Nfse", else of the RPS) and reports
// the kind by the root it finds.
class TProvedorGravador : public TRUViNFSeXProvider {
public:
  TProvedorGravador(TRUViNFSeX* owner, std::string classe)
      : TRUViNFSeXProvider(owner), Classe(std::move(classe)) {}

  std::string Classe;
  std::vector<std::string> Chamadas;
  // Called inside every entry, after it was recorded.
  std::function<void(TProvedorGravador&, const std::string& entrada)> AoChamar;
  // Versions SuportaVersao accepts; all when empty.
  std::set<TVersaoNFSe> Versoes;
  std::vector<TVersaoNFSe> VersoesAlteradas;

  int Vezes(const std::string& entrada) const {
    int n = 0;
    for (const std::string& c : Chamadas) n += c == entrada;
    return n;
  }

  bool GerarXml(TNFSe& n, std::string& xml, std::string& alertas) override {
    Chamar("GerarXml");
    xml = "<Rps><Numero>" + n.IdentificacaoRps.Numero + "</Numero><Serie>" +
          n.IdentificacaoRps.Serie + "</Serie></Rps>";
    alertas = "alerta de " + n.IdentificacaoRps.Numero;
    return true;
  }
  bool LerXML(const std::string& xml, TNFSe& n, TtpXML& tipo, std::string& tratado) override {
    Chamar("LerXML");
    const bool ehNFSe = xml.find("<Nfse") != std::string::npos;
    const std::string numero = ObterConteudoTag(xml, "Numero", false, true);
    if (ehNFSe) {
      n.Numero = numero;
      tipo = txmlNFSe;
    } else {
      n.IdentificacaoRps.Numero = numero;
      tipo = xml.find("<Espelho") != std::string::npos ? txmlEspelho : txmlRPS;
    }
    tratado = xml;
    return !numero.empty();
  }
  std::string GerarIni(TNFSe& n) override {
    Chamar("GerarIni");
    return "[IdentificacaoRps]\r\nNumero=" + n.IdentificacaoRps.Numero + "\r\n";
  }
  bool LerIni(const std::string& ini, TNFSe& n) override {
    Chamar("LerIni");
    n.IdentificacaoRps.Numero = ObterConteudoTag(ini, "Numero", false, false);
    return true;
  }
  void GeraLote() override { Chamar("GeraLote"); }
  void Emite() override { Chamar("Emite"); }
  void ConsultaSituacao() override { Chamar("ConsultaSituacao"); }
  void ConsultaLoteRps() override { Chamar("ConsultaLoteRps"); }
  void ConsultaNFSeporRps() override { Chamar("ConsultaNFSeporRps"); }
  void ConsultaNFSe() override { Chamar("ConsultaNFSe"); }
  void ConsultaLinkNFSe() override { Chamar("ConsultaLinkNFSe"); }
  void CancelaNFSe() override { Chamar("CancelaNFSe"); }
  void SubstituiNFSe() override { Chamar("SubstituiNFSe"); }
  void GerarToken() override { Chamar("GerarToken"); }
  void EnviarEvento() override { Chamar("EnviarEvento"); }
  void ConsultarEvento() override { Chamar("ConsultarEvento"); }
  void ConsultarDFe() override { Chamar("ConsultarDFe"); }
  void ConsultarParam() override { Chamar("ConsultarParam"); }
  void ConsultarSeqRps() override { Chamar("ConsultarSeqRps"); }
  void ObterDANFSE() override { Chamar("ObterDANFSE"); }
  void AlteraVersao(TVersaoNFSe v) override { VersoesAlteradas.push_back(v); }
  bool SuportaVersao(TVersaoNFSe v) override { return Versoes.empty() || Versoes.count(v) > 0; }

private:
  void Chamar(const std::string& entrada) {
    Chamadas.push_back(entrada);
    if (AoChamar) AoChamar(*this, entrada);
  }
};

// Every class name of the selection table, made as a recording provider; `aoCriar` may change
// the provider's records once it is configured (as a provider class would).
inline void RegistrarGravadores(TRUViNFSeX& componente,
                                std::function<void(TProvedorGravador&)> aoCriar = {}) {
  for (int p = 0; p < kQuantidadeProvedores; ++p)
    for (int v = ve100; v <= ve302; ++v)
      for (bool api : {false, true}) {
        const std::string classe = TRUViNFSeXProviderManager::NomeClasse(
            static_cast<TnfseProvedor>(p), static_cast<TVersaoNFSe>(v), api);
        if (classe.empty()) continue;
        componente.Provedores().Registrar(classe, [classe, aoCriar](TRUViNFSeX& c) {
          auto provedor = std::make_unique<TProvedorGravador>(&c, classe);
          provedor->DefinirConfiguracao();
          if (aoCriar) aoCriar(*provedor);
          return std::unique_ptr<IRUViNFSeXProvider>(std::move(provedor));
        });
      }
}

inline TProvedorGravador& Gravador(TRUViNFSeX& componente) {
  auto* p = dynamic_cast<TProvedorGravador*>(componente.Provider());
  if (p == nullptr) throw rtl::Exception("o componente não tem um provedor de teste");
  return *p;
}

// The mail component, recording what it was given.
class TMailGravador : public dfe::TZORiDudi {
public:
  std::vector<std::string> Para, CC, BCC, ReplyTo, Anexos;
  std::string Assunto, Corpo;
  // Attachments given as streams: name and bytes.
  std::vector<std::pair<std::string, std::string>> AnexosStream;
  int Envios = 0;
  // Files named in Anexos that existed when the mail was sent.
  std::vector<std::string> AnexosExistentes;

  void Clear() override {
    Para.clear(), CC.clear(), BCC.clear(), ReplyTo.clear(), Anexos.clear();
    AnexosStream.clear();
    Assunto.clear(), Corpo.clear();
  }
  void AddAddress(const std::string& e) override { Para.push_back(e); }
  void AddCC(const std::string& e) override { CC.push_back(e); }
  void AddBCC(const std::string& e) override { BCC.push_back(e); }
  void AddReplyTo(const std::string& e) override { ReplyTo.push_back(e); }
  void SetSubject(const std::string& a) override { Assunto = a; }
  void SetBody(const std::string& h) override { Corpo = h; }
  void SetAltBody(const std::string&) override {}
  void ClearAttachments() override { Anexos.clear(), AnexosStream.clear(); }
  void AddAttachment(rtl::TStream& stream, const std::string& nome) override {
    stream.SetPosition(0);
    AnexosStream.emplace_back(nome, stream.ReadAll());
  }
  void AddAttachment(const std::string& arquivo) override { Anexos.push_back(arquivo); }
  void Send() override {
    ++Envios;
    for (const std::string& a : Anexos)
      if (rtl::FileExists(a)) AnexosExistentes.push_back(a);
  }
};

// The printed form, recording what it printed; its PDFs are files in `pasta`.
class TDANFSeGravador : public TRUViNFSeXDANFSeClass {
public:
  explicit TDANFSeGravador(std::string pasta = "") : pasta_(std::move(pasta)) {}

  struct TImpressao {
    std::string tipo;          // "imprimir", "pdf", "pdf-stream"
    const TNFSe* nfse;
    TnfseProvedor provedor;
    TnfseSimNao producao;
  };
  std::vector<TImpressao> Impressoes;

  TRUViNFSeX* RUViNFSe() const override { return componente_; }
  void SetRUViNFSe(TRUViNFSeX* c) override { componente_ = c; }
  TnfseProvedor Provedor() const override { return provedor_; }
  void SetProvedor(TnfseProvedor v) override { provedor_ = v; }
  TnfseSimNao Producao() const override { return producao_; }
  void SetProducao(TnfseSimNao v) override { producao_ = v; }
  std::string ArquivoPDF() const override { return arquivoPDF_; }
  void ImprimirDANFSe(const TNFSe* n) override { Registrar("imprimir", n); }
  void ImprimirDANFSePDF(const TNFSe* n) override {
    Registrar("pdf", n);
    arquivoPDF_ = pasta_ + "/danfse-" + std::to_string(Impressoes.size()) + ".pdf";
    qvtest::WriteFile(arquivoPDF_, "%PDF-1.4 teste");
  }
  void ImprimirDANFSePDF(rtl::TStream& stream, const TNFSe* n) override {
    Registrar("pdf-stream", n);
    stream.WriteString("%PDF-1.4 teste");
  }

private:
  void Registrar(const char* tipo, const TNFSe* n) {
    Impressoes.push_back({tipo, n, provedor_, producao_});
  }
  std::string pasta_;
  TRUViNFSeX* componente_ = nullptr;
  TnfseProvedor provedor_ = proNenhum;
  TnfseSimNao producao_ = snNao;
  std::string arquivoPDF_;
};

// A component on the fixture services INI, with the recording providers registered, files
// under a temporary folder and the polling waits recorded in Esperas.
class TComponenteTeste {
public:
  explicit TComponenteTeste(std::function<void(TProvedorGravador&)> aoCriar = {}) {
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Arquivos().SetIniServicos(qvtest::FixturePath("nfse/servicos.ini"));
    c.Arquivos().SetPathSalvar(pasta.Path() + "/salvar");
    c.Arquivos().SetPathSchemas(pasta.Path() + "/schemas/");
    RegistrarGravadores(nfse, std::move(aoCriar));
    nfse.SetAguardar([this](uint32_t ms) { Esperas.push_back(ms); });
  }

  TProvedorGravador& Provedor() { return Gravador(nfse); }

  qvtest::TTempDir pasta;
  TRUViNFSeX nfse;
  std::vector<uint32_t> Esperas;
};

// The message of the failure `chamada` raises; "(nenhum erro)" when it raises none.
template <class F>
std::string Erro(F&& chamada) {
  try {
    chamada();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(nenhum erro)";
}

}  // namespace nfse::teste
