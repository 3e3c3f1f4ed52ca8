// The legacy component's frame: note identifiers, links, addresses and versions, the
// integrity hash (judged by openssl), the status codes and schema names, the printed-form
// link, and mail through the core's interface.
#include "fiscal/nfse_legacy/nfse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace nfse_legacy {
namespace {

using teste::Erro;
using teste::Fixture;

TEST(RUViNFSe, IdentificadorDaNota) {
  TRUViNFSe c;
  EXPECT_EQ(Erro([&] { c.GetNumID(nullptr); }),
            "Não foi informado o objeto TNFSe para gerar a chave!");
  TNFSe n;
  n.Numero = "123";
  n.IdentificacaoRps.Numero = "45";
  n.IdentificacaoRps.Serie = "A";
  EXPECT_EQ(c.GetNumID(&n), "123A");
  n.Numero.clear();
  EXPECT_EQ(c.GetNumID(&n), "45A");

  c.Configuracoes().Arquivos().SetNomeLongoNFSe(true);
  c.Configuracoes().WebServices().SetUF("CE");
  n.Prestador.Cnpj = "12.345.678/0001-95";
  n.DataEmissao = rtl::EncodeDate(2024, 5, 10);
  EXPECT_EQ(c.GetNumID(&n), "23" "2405" "12345678000195" "56" "000000000000045");
  n.PrestadorServico.IdentificacaoPrestador.Cnpj = "11222333000181";
  n.Numero = "abc";
  EXPECT_EQ(c.GetNumID(&n), "23" "2405" "11222333000181" "56" "000000000000000");
}

TEST(RUViNFSe, LinkEEnderecosPorAmbiente) {
  TRUViNFSe c;
  TConfiguracoesNFSe& conf = c.Configuracoes();
  conf.Geral().SetPathIniCidades(Fixture(""));
  conf.Geral().SetPathIniProvedor(Fixture(""));
  conf.Geral().SetCodigoMunicipio(2304400);
  conf.WebServices().SetAmbiente(dfe::taHomologacao);
  EXPECT_EQ(c.LinkNFSe(77, "AB12"),
            "https://fortalezahom.example.gov.br/nota?n=77&c=AB12");
  EXPECT_EQ(c.LinkNFSe(77.5, "X"), "https://fortalezahom.example.gov.br/nota?n=77,5&c=X");
  double versao = 2;
  std::string url;
  c.LerServicoDeParams(LayNfseConsultaSitLoteRps, versao, url);
  EXPECT_EQ(url, "https://proprio-fortalezahom.example.gov.br/situacao");
  EXPECT_EQ(versao, 2);
  conf.WebServices().SetAmbiente(dfe::taProducao);
  c.LerServicoDeParams(LayNfseConsultaSitLoteRps, versao, url);
  EXPECT_EQ(url, "https://fortaleza.example.gov.br/lote");
  EXPECT_EQ(c.LinkNFSe(77, "AB12"), "");  // "*******" without the municipality's own link

  conf.Geral().SetCodigoMunicipio(3550308);
  conf.Geral().Emitente().InscMun = "1234";
  conf.Geral().Emitente().CNPJ = teste::kCNPJCertificado;
  EXPECT_EQ(c.LinkNFSe("9", "V", "K"),
            "https://nfe.example/?im=1234&n=9&c=V&m=&k=K&j=12345678000195&l=");
}

TEST(RUViNFSe, VersaoDoRecursoDeServicosNaoTemEndereco) {
  TRUViNFSe c;
  const std::string erro = Erro([&] { c.LerVersaoDeParams(LayNfseRecepcaoLote); });
  EXPECT_NE(erro.find("não encontrada na sessão \"NFSe_SVAN_H\""), std::string::npos) << erro;
}

TEST(RUViNFSe, IntegridadeIgualAoOpenssl) {
  if (!teste::TemComando("openssl")) GTEST_SKIP() << "openssl not installed";
  TRUViNFSe c;
  c.Configuracoes().Geral().SetSSLLib(dfe::libOpenSSL);
  c.Configuracoes().Geral().Emitente().WebChaveAcesso = "chave-secreta";
  const std::string xml = "<a>\r\n  <b x=\"1\">texto com brancos</b>\t</a>";
  const std::string hash = c.GerarIntegridade(xml);

  qvtest::TTempDir dir;
  std::string visiveis;
  for (const char ch : xml)
    if (ch >= 33 && ch <= 126) visiveis += ch;
  qvtest::WriteFile(dir.File("texto"), visiveis + "chave-secreta");
  const teste::TResultado r = teste::Executar("openssl dgst -sha512 -r '" + dir.File("texto") + "'");
  ASSERT_TRUE(r.ok) << r.saida;
  EXPECT_EQ(hash, r.saida.substr(0, 128));
}

TEST(RUViNFSe, SituacoesEShemas) {
  EXPECT_TRUE(TRUViNFSe::cStatProcessado(110));
  EXPECT_FALSE(TRUViNFSe::cStatConfirmada(110));
  EXPECT_TRUE(TRUViNFSe::cStatConfirmada(150));
  EXPECT_TRUE(TRUViNFSe::cStatProcessado(302));
  EXPECT_EQ(TRUViNFSe::IdentificaSchema("<infCanc/><infNFSe/>"), schNFSe);
  EXPECT_EQ(TRUViNFSe::IdentificaSchema("<infCanc/>"), schCancNFSe);
  TRUViNFSe c;
  EXPECT_EQ(c.NomeServicoToNomeSchema("NfseConsultaLote"), "ConsNFSe");
  EXPECT_EQ(c.NomeServicoToNomeSchema("Outro"), "");
  EXPECT_EQ(c.GetNomeModeloDFe(), "NFSe");

  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("CancNFSe_v1.00.xsd"), "<xsd/>");
  c.Configuracoes().Arquivos().SetPathSchemas(dir.Path());
  EXPECT_EQ(c.GerarNomeArqSchema(LayNfseCancelaNfse, 1.0), dir.File("CancNFSe_v1.00.xsd"));
  EXPECT_EQ(c.GerarNomeArqSchema(LayNfseConsultaURL, 1.0), "");
}

// A printed form that records what it was asked.
class TDANFSeTeste : public TRUViNFSeDANFSeClass {
public:
  TRUViNFSe* RUViNFSe() const override { return componente_; }
  // As the printed forms link: the old component's DANFSE is cleared whatever it names.
  void SetRUViNFSe(TRUViNFSe* c) override {
    if (c == componente_) return;
    TRUViNFSe* antigo = componente_;
    componente_ = c;
    if (antigo && antigo->DANFSE()) antigo->SetDANFSE(nullptr);
    if (c) c->SetDANFSE(this);
  }
  void SetProvedor(TnfseProvedor p) override { provedor = p; }
  void ImprimirDANFSe(const TNFSe* n) override { chamadas.push_back(n ? "um" : "todos"); }
  void ImprimirDANFSePDF(const TNFSe* n) override {
    chamadas.push_back(n ? "pdf um" : "pdf todos");
    qvtest::WriteFile(arquivo, "%PDF");
  }
  std::string ArquivoPDF() const override { return arquivo; }

  TnfseProvedor provedor = proNenhum;
  std::vector<std::string> chamadas;
  std::string arquivo;

private:
  TRUViNFSe* componente_ = nullptr;
};

TEST(RUViNFSe, LigacaoComOFormularioImpresso) {
  TRUViNFSe c;
  NotaFiscal& nota = c.NotasFiscais().Add();
  EXPECT_EQ(Erro([&] { nota.Imprimir(); }), "Componente DANFSE não associado.");
  EXPECT_EQ(Erro([&] { c.NotasFiscais().ImprimirPDF(); }), "Componente DANFSE não associado.");
  {
    TDANFSeTeste f;
    c.SetDANFSE(&f);
    EXPECT_EQ(f.RUViNFSe(), &c);
    nota.Imprimir();
    c.NotasFiscais().Imprimir();
    EXPECT_EQ(f.chamadas, (std::vector<std::string>{"um", "todos"}));
    TDANFSeTeste outro;
    c.SetDANFSE(&outro);
    EXPECT_EQ(f.RUViNFSe(), nullptr);
    EXPECT_EQ(outro.RUViNFSe(), &c);
  }
  // Both forms are gone: the component forgot them.
  EXPECT_EQ(c.DANFSE(), nullptr);
}

// A mail component that keeps what it was given.
class TMailTeste : public dfe::TZORiDudi {
public:
  void Clear() override { anexos.clear(); }
  void AddAddress(const std::string& e) override { para = e; }
  void AddCC(const std::string&) override {}
  void AddBCC(const std::string&) override {}
  void AddReplyTo(const std::string&) override {}
  void SetSubject(const std::string&) override {}
  void SetBody(const std::string&) override {}
  void SetAltBody(const std::string&) override {}
  void ClearAttachments() override { anexos.clear(); }
  void AddAttachment(rtl::TStream& s, const std::string& nome) override {
    s.SetPosition(0);
    anexos.push_back(nome + "=" + s.ReadAll());
  }
  void AddAttachment(const std::string& arquivo) override { anexos.push_back(arquivo); }
  void Send() override {
    if (falhar) throw rtl::Exception("SMTP recusou");
  }

  std::string para;
  std::vector<std::string> anexos;
  bool falhar = false;
};

TEST(RUViNFSe, EmailDaNota) {
  TRUViNFSe c;
  std::vector<TStatusRUViNFSe> estados;
  c.SetOnStatusChange([&] { estados.push_back(c.Status()); });
  NotaFiscal& nota = c.NotasFiscais().Add();
  nota.NFSe().IdentificacaoRps.Numero = "15";
  nota.NFSe().IdentificacaoRps.Serie = "A";
  nota.SetXMLOriginal("<Rps>x</Rps>");
  EXPECT_EQ(Erro([&] { nota.EnviarEmail("a@b.c", "Nota"); }),
            "Componente ZORiDudi não associado");

  qvtest::TTempDir dir;
  TMailTeste mail;
  TDANFSeTeste danfse;
  danfse.arquivo = dir.File("15A-nfse.pdf");
  c.SetMAIL(&mail);
  c.SetDANFSE(&danfse);
  nota.EnviarEmail("a@b.c", "Nota", nullptr, true, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(mail.para, "a@b.c");
  EXPECT_EQ(mail.anexos, (std::vector<std::string>{"15A-nfse.xml=<Rps>x</Rps>",
                                                   dir.File("15A-nfse.pdf")}));
  EXPECT_FALSE(rtl::FileExists(dir.File("15A-nfse.pdf")));  // not kept
  EXPECT_EQ(estados, (std::vector<TStatusRUViNFSe>{stNFSeEmail, stNFSeIdle}));

  mail.falhar = true;
  EXPECT_EQ(Erro([&] { nota.EnviarEmail("a@b.c", "Nota"); }), "SMTP recusou");
  EXPECT_EQ(c.Status(), stNFSeIdle);
  EXPECT_TRUE(rtl::FileExists(dir.File("15A-nfse.pdf")));  // kept by default
  c.SetDANFSE(nullptr);
}

}  // namespace
}  // namespace nfse_legacy
