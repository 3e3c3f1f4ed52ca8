// PriMax and Sam, WebFisco's layouts from hosts of their own: the class each municipality row
// creates, and where each one's SOAP actions begin (the services INI's SoapAction, the
// member's own BaseSoapAction), judged at a local peer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/providers/tests/proprio_teste.h"
#include "fiscal/nfse/providers/webfisco_proprio.h"
#include "platform/rtl/datetime.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace nfse::teste {
namespace {

using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TTlsPeer;

constexpr const char* kBasePropriaPMS = "https://ws.membro.exemplo/issqn/wservice/";

TNFSe NotaPriMaxSam() {
  TNFSe n;
  n.IdentificacaoRps.Numero = "31";
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = rtl::EncodeDate(2025, 3, 7);
  n.OptanteSimplesNacional = snNao;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "45997418000153";
  n.Tomador.RazaoSocial = "Tomadora <Sul> & Cia";
  n.Tomador.Endereco.xPais = "Brasil";
  n.Tomador.Endereco.Endereco = "Rua Um";
  n.Tomador.Endereco.Numero = "10";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.xMunicipio = "SP";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.CEP = "01310-100";
  n.Servico.ItemListaServico = "01.01";
  TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
  i.ItemListaServico = "01.01";
  i.Aliquota = 2;
  i.ValorUnitario = 800;
  i.Descricao = "Suporte";
  n.Servico.Valores.ValorServicos = 800;
  return n;
}

// A municipality of `provedor` at `url`; `acaoIni` the municipality's SoapAction of both
// environments (none when empty), `propria` the member's BaseSoapAction (none when empty).
class TCenarioPriMaxSam {
public:
  TCenarioPriMaxSam(const std::string& url, const std::string& provedor, TVersaoNFSe versao,
                 const std::string& acaoIni, const std::string& propria) {
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.WebServices().SetTimeOut(10000);
    c.WebServices().SetUF("SP");
    c.WebServices().SetSalvar(true);
    c.Geral().SetSalvar(true);
    c.Geral().SetConsultaLoteAposEnvio(false);
    c.Geral().SetConsultaAposCancelar(false);
    c.Arquivos().SetPathSalvar(pasta.File("salvar"));
    c.Arquivos().SetPathNFSe(pasta.File("notas"));
    c.Arquivos().SetPathRPS(pasta.File("rps"));
    c.Geral().SetCNPJPrefeitura("46395000000139");
    nfse.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
    TEmitenteConfNFSe& e = c.Geral().Emitente();
    e.CNPJ = "11222333000181";
    e.WSUser = "us&r";
    e.WSSenha = "segr3d0";
    std::string ini = "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=" + provedor +
                      "\r\nVersao=" + VersaoNFSeToStr(versao) + "\r\nProRecepcionar=" + url +
                      "\r\nHomRecepcionar=" + url + "\r\n";
    if (!acaoIni.empty()) ini += "ProSoapAction=" + acaoIni + "\r\nHomSoapAction=" + acaoIni + "\r\n";
    ini += "[" + provedor + "]\r\n";
    if (!propria.empty()) ini += "BaseSoapAction=" + propria + "\r\n";
    qvtest::WriteFile(pasta.File("servicos.ini"), ini);
    c.Arquivos().SetIniServicos(pasta.File("servicos.ini"));
    nfse.LerCidades();
    c.Geral().SetCodigoMunicipio(3550308);
    c.Geral().SetVersao(versao);
  }

  std::string Salvos() const {
    std::string tudo;
    for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.Path()))
      if (e.is_regular_file() && e.path().filename() != "servicos.ini")
        tudo += qvtest::ReadFile(e.path().string());
    return tudo;
  }

  qvtest::TTempDir pasta;
  TRUViNFSeX nfse;
};

TPeerResponse RespostaOkPriMaxSam() {
  TPeerResponse r;
  r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
  r.Body =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
      "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
      "<ns1:EnvNfeResponse xmlns:ns1=\"urn:EnvNfe\"><return><okk>OK</okk></return>"
      "</ns1:EnvNfeResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  return r;
}

TEST(PriMaxSam, SelecionadosPeloMunicipio) {
  struct TCaso {
    const char* provedor;
    TVersaoNFSe versao;
    const std::type_info& classe;
  };
  const TCaso casos[] = {
      {"PriMax", ve100, typeid(TRUViNFSeProviderPriMax)},
      {"PriMax", ve101, typeid(TRUViNFSeProviderPriMax101)},
      {"Sam", ve100, typeid(TRUViNFSeProviderSam)},
      {"Sam", ve101, typeid(TRUViNFSeProviderSam101)},
  };
  for (const TCaso& c : casos) {
    TCenarioPriMaxSam t("https://127.0.0.1:1/ws", c.provedor, c.versao, "", kBasePropriaPMS);
    ASSERT_NE(t.nfse.Provider(), nullptr) << c.provedor;
    EXPECT_EQ(typeid(*t.nfse.Provider()), c.classe) << c.provedor << " " << VersaoNFSeToStr(c.versao);
  }
}

// Each class's emission: WebFisco's EnvNfe (pinned), the action from where the member takes
// it, no client certificate, the password in no saved copy.
TEST(PriMaxSam, AcaoDeCadaMembro) {
  TTlsPeer peer([](const TPeerRequest&) { return RespostaOkPriMaxSam(); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  const std::string s = "https://ini.exemplo/issqn/wservice/";
  struct TCaso {
    const char* provedor;
    TVersaoNFSe versao;
    dfe::TRUViTipoAmbiente ambiente;
    std::string acaoIni, propria, acao, golden;
  };
  const TCaso casos[] = {
      {"PriMax", ve100, dfe::taProducao, s, kBasePropriaPMS, s + "wsnfeenvia.php/EnvNfe",
       "primax-envnfe.xml"},
      {"PriMax", ve101, dfe::taHomologacao, s, kBasePropriaPMS,
       s + "wsnfe_teste_homologacao.php/EnvNfe", "primax101-envnfe.xml"},
      {"PriMax", ve100, dfe::taProducao, "", kBasePropriaPMS,
       std::string(kBasePropriaPMS) + "wsnfeenvia.php/EnvNfe", ""},
      // The setting is used as it stands: no slash is added.
      {"PriMax", ve101, dfe::taProducao, "https://ini.exemplo/ws", "",
       "https://ini.exemplo/wswsnfeenvia.php/EnvNfe", ""},
      {"Sam", ve100, dfe::taProducao, s, kBasePropriaPMS,
       std::string(kBasePropriaPMS) + "wsnfeenvia.php/EnvNfe", "sam-envnfe.xml"},
      {"Sam", ve101, dfe::taHomologacao, s, kBasePropriaPMS,
       std::string(kBasePropriaPMS) + "wsnfe_teste_homologacao.php/EnvNfe", "sam101-envnfe.xml"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::string(c.provedor) + " " + VersaoNFSeToStr(c.versao) + " " + c.acao);
    TCenarioPriMaxSam t(peer.Url("/wsnfe"), c.provedor, c.versao, c.acaoIni, c.propria);
    t.nfse.Configuracoes().WebServices().SetAmbiente(c.ambiente);
    t.nfse.NotasFiscais().New().NFSe() = NotaPriMaxSam();
    t.nfse.Emitir("1", meUnitario, false);
    const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
    EXPECT_TRUE(r.Sucesso);
    const TPeerRequest q = peer.Requests().back();
    EXPECT_EQ(q.Header("SOAPAction"), c.acao);
    EXPECT_TRUE(q.ClientSubject.empty());
    EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
    if (!c.golden.empty()) ConferirFixture(c.golden, q.Body, kGoldensProvedores);
    if (c.ambiente == dfe::taProducao) {
      EXPECT_NE(q.Body.find("<usuario xsi:type=\"xsd:string\">us&amp;r</usuario>"),
                std::string::npos)
          << q.Body;
      EXPECT_NE(t.Salvos().find("<pass"), std::string::npos) << "nothing saved";
    }
    EXPECT_EQ(t.Salvos().find("segr3d0"), std::string::npos);
  }
}

// Sam without its own base sends nothing, even with a SoapAction in the INI; so does PriMax
// without either.
TEST(PriMaxSam, SemBaseNadaEEnviado) {
  TTlsPeer peer([](const TPeerRequest&) { return RespostaOkPriMaxSam(); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  struct TCaso {
    const char* provedor;
    const char* acaoIni;
    const char* texto;
  };
  const TCaso casos[] = {
      {"Sam", "https://ini.exemplo/issqn/wservice/",
       "Não informado o BaseSoapAction (endereço base das ações SOAP) do provedor Sam no "
       "arquivo de serviços."},
      {"PriMax", "",
       "Não informado o ProSoapAction ou BaseSoapAction (endereço base das ações SOAP) do "
       "provedor PriMax no arquivo de serviços."},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.provedor);
    TCenarioPriMaxSam t(peer.Url("/wsnfe"), c.provedor, ve100, c.acaoIni, "");
    t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
    t.nfse.NotasFiscais().New().NFSe() = NotaPriMaxSam();
    t.nfse.Emitir("1", meUnitario, false);
    const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_NE(r.Erros.Items(0).Descricao.find(c.texto), std::string::npos)
        << r.Erros.Items(0).Descricao;
  }
  EXPECT_TRUE(peer.Requests().empty());
}

}  // namespace
}  // namespace nfse::teste
