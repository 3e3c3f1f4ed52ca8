// IPM, layouts 1.00 and 1.01: the "nfse" document and its reading back, each service posted
// to a local peer (form parts or Basic header, query-string suffix, DANFSE by GET with the
// client certificate) and the recorded answers in XML, JSON, text and PDF.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/providers/ipm_proprio.h"
#include "fiscal/nfse/providers/tests/proprio_teste.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace nfse::teste {
namespace {

using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TTlsPeer;

// Joinville: IBGE 4209102, TOM 8179.
constexpr int kMunicipioIPM = 4209102;

TNFSe NotaIPM(const std::string& numero = "12") {
  TNFSe n;
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissaoRps = rtl::EncodeDateTime(2025, 3, 7, 14, 5, 9, 0);
  n.DataEmissao = n.DataEmissaoRps;
  n.Competencia = rtl::EncodeDate(2025, 3, 7);
  n.OutrasInformacoes = "Pedido <77> & cia";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.Endereco.CodigoMunicipio = "4209102";
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "45997418000153";
  t.IdentificacaoTomador.Tipo = tpPJforaMunicipio;
  t.RazaoSocial = "Tomadora & Filhos Ltda";
  t.Endereco.Endereco = "Rua XV de Novembro";
  t.Endereco.Numero = "100";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CodigoMunicipio = "4209102";
  t.Endereco.CEP = "89201-000";
  t.Contato.Email = "compras@tomadora.com.br";
  TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
  i.TribMunPrestador = snSim;
  i.CodMunPrestacao = "4209102";
  i.ItemListaServico = "01.07";
  i.Quantidade = 2;
  i.ValorUnitario = 750;
  i.Descricao = "Suporte tecnico";
  i.Aliquota = 2;
  i.SituacaoTributaria = 0;
  i.ValorTributavel = 1500;
  n.Servico.Valores.ValorServicos = 1500;
  return n;
}

class TCenarioIPM {
public:
  TCenarioIPM(const std::string& url, TVersaoNFSe versao = ve100, const std::string& params = "") {
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.WebServices().SetTimeOut(10000);
    c.WebServices().SetUF("SC");
    c.WebServices().SetSalvar(true);
    c.WebServices().SetAmbiente(dfe::taProducao);
    c.Geral().SetSalvar(true);
    c.Arquivos().SetPathSalvar(pasta.File("salvar"));
    c.Arquivos().SetPathNFSe(pasta.File("notas"));
    c.Arquivos().SetPathRPS(pasta.File("rps"));
    c.Geral().SetConsultaLoteAposEnvio(false);
    c.Geral().SetConsultaAposCancelar(false);
    nfse.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
    c.Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    c.Certificados().SetSenha(qvtest::kPkiPassword);
    TEmitenteConfNFSe& e = c.Geral().Emitente();
    e.CNPJ = "11.222.333/0001-81";
    e.InscMun = "1234567";
    e.WSUser = "usuário";
    e.WSSenha = "s3nh@IPM";
    const std::string ini = pasta.File("servicos.ini");
    qvtest::WriteFile(ini, "[4209102]\r\nNome=Joinville\r\nUF=SC\r\nProvedor=IPM\r\nVersao=" +
                               VersaoNFSeToStr(versao) + "\r\nProRecepcionar=" + url +
                               "\r\nHomRecepcionar=" + url + "\r\n" +
                               (params.empty() ? "" : "Params=" + params + "\r\n"));
    c.Arquivos().SetIniServicos(ini);
    nfse.LerCidades();
    c.Geral().SetCodigoMunicipio(kMunicipioIPM);
    c.Geral().SetVersao(versao);
  }

  std::string Rps(TNFSe n, std::string* alertas = nullptr) {
    std::string xml, a;
    nfse.Provider()->GerarXml(n, xml, a);
    if (alertas != nullptr) *alertas = a;
    return xml;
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

TPeerResponse Xml(const std::string& corpo) {
  TPeerResponse r;
  r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
  r.Body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + corpo;
  return r;
}

// The parts of a multipart form as Python's email parser reads them: "name=payload" lines.
TResultado PartesDoFormulario(const TPeerRequest& q) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("form.eml");
  qvtest::WriteFile(arquivo, "Content-Type: " + q.Header("Content-Type") + "\r\n\r\n" + q.Body);
  return Executar(
      "python3 -c \"import email,sys\n"
      "m=email.message_from_bytes(open(sys.argv[1],'rb').read())\n"
      "for p in m.get_payload():\n"
      "  print(str(p.get_param('name',header='content-disposition'))+'='+p.get_payload(decode=True).decode('cp1252'))\n"
      "\" '" + arquivo + "'");
}

std::string CampoIPM(const std::string& xml, const std::string& tag) {
  const std::size_t i = xml.find("<" + tag + ">");
  if (i == std::string::npos) return "?";
  const std::size_t ini = i + tag.size() + 2;
  return xml.substr(ini, xml.find("</" + tag + ">", ini) - ini);
}

bool Ler(TCenarioIPM& t, const std::string& xml, TNFSe& n) {
  TtpXML tipo = txmlRPS;
  std::string tratado;
  return t.nfse.Provider()->LerXML(xml, n, tipo, tratado);
}

TEST(IPM, SelecionadoPeloMunicipio) {
  TCenarioIPM a("https://127.0.0.1:1/ws", ve100);
  ASSERT_NE(a.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*a.nfse.Provider()), typeid(TRUViNFSeProviderIPM));
  TCenarioIPM b("https://127.0.0.1:1/ws", ve101);
  ASSERT_NE(b.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*b.nfse.Provider()), typeid(TRUViNFSeProviderIPM101));
}

TEST(IPM, DocumentoNfse) {
  struct TCaso {
    const char* nome;
    TVersaoNFSe versao;
    dfe::TRUViTipoAmbiente ambiente;
    const char* params;
    std::vector<std::pair<std::string, std::string>> campos;  // tag, content ("?" absent)
  };
  const TCaso casos[] = {
      {"produção", ve100, dfe::taProducao, "",
       {{"identificador", "nfse_12.A"}, {"nfse_teste", "?"}, {"nro_recibo_provisorio", "12"},
        {"data_emissao_recibo_provisorio", "07/03/2025"},
        {"hora_emissao_recibo_provisorio", "14:05:09"}, {"valor_total", "1500,00"},
        {"unidade_quantidade", "2,0000000000"}, {"aliquota_item_lista_servico", "2,0000"},
        {"codigo_item_lista_servico", "0107"}, {"codigo_local_prestacao_servico", "8179"},
        {"cidade", "8179"}, {"cpfcnpj", "11222333000181"}, {"tipo", "J"},
        {"observacao", "Pedido &lt;77&gt; &amp; cia"}, {"codigo_atividade", "?"},
        {"forma_pagamento", "?"}}},
      {"homologação", ve100, dfe::taHomologacao, "",
       {{"identificador", "nfseh_12.A"}, {"nfse_teste", "1"}}},
      {"sem grupo RPS", ve100, dfe::taHomologacao, "NaoGerarGrupoRps:1",
       {{"identificador", "?"}, {"rps", "?"}, {"nfse_teste", "1"}}},
      {"1.01", ve101, dfe::taProducao, "GerarTag:codigo_atividade",
       {{"identificador", "nfse_12.A"}, {"codigo_atividade", ""}, {"tipo_pagamento", "1"}}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    TCenarioIPM t("https://127.0.0.1:1/ws", c.versao, c.params);
    t.nfse.Configuracoes().WebServices().SetAmbiente(c.ambiente);
    const std::string xml = t.Rps(NotaIPM());
    const TResultado x = XmlBemFormado(xml);
    EXPECT_TRUE(x.ok) << x.saida;
    for (const auto& [tag, valor] : c.campos) EXPECT_EQ(CampoIPM(xml, tag), valor) << tag << "\n" << xml;
    EXPECT_EQ(xml.find("<nfse Id=\"12\">") != std::string::npos, c.versao == ve101) << xml;
  }
}

TEST(IPM, OnzeItensDaoOAlertaDoMaximo) {
  TCenarioIPM t("https://127.0.0.1:1/ws");
  TNFSe n = NotaIPM();
  for (int k = 0; k < 10; ++k) n.Servico.ItemServico.New() = n.Servico.ItemServico.Items(0);
  std::string alertas;
  t.Rps(n, &alertas);
  EXPECT_NE(alertas.find("Máximo 10"), std::string::npos) << alertas;
}

// The note's computed IBS/CBS values in IPM's group inside "nf", only with a declared CST
// and class.
TEST(IPM, GrupoIBSCBSDaNota) {
  TCenarioIPM t("https://127.0.0.1:1/ws", ve101);
  TNFSe n = NotaIPM();
  EXPECT_EQ(t.Rps(n).find("<IBSCBS>"), std::string::npos);
  n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  TIBSCBSNfse& g = n.infNFSe.IBSCBS;
  g.pRedutor = 10;
  g.cLocalidadeIncid = 4209102;
  g.valores.vBC = 1500;
  g.valores.uf.pIBSUF = 0.1;
  g.valores.uf.pAliqEfetUF = 0.09;
  g.valores.mun.pIBSMun = 0.05;
  g.valores.fed.pCBS = 0.9;
  g.valores.fed.pAliqEfetCBS = 0.81;
  g.totCIBS.vTotNF = 1516.5;
  g.totCIBS.gIBS.vIBSTot = 2.1;
  g.totCIBS.gIBS.gIBSUFTot.vIBSUF = 1.35;
  g.totCIBS.gIBS.gIBSMunTot.vIBSMun = 0.75;
  g.totCIBS.gCBS.vCBS = 12.15;
  const std::string xml = t.Rps(n);
  const std::size_t nf = xml.find("<nf>");
  const std::size_t i = xml.find("<IBSCBS>");
  ASSERT_NE(i, std::string::npos) << xml;
  EXPECT_LT(nf, i);
  EXPECT_LT(i, xml.find("</nf>"));
  ConferirFixture("ipm101-ibscbs.xml", xml.substr(i, xml.find("</IBSCBS>") + 9 - i),
                  kGoldensProvedores);
}

// Written and read back, the note keeps what the layout carries.
TEST(IPM, EscritaELeituraDoMesmoDocumento) {
  TCenarioIPM t("https://127.0.0.1:1/ws", ve101);
  TNFSe n = NotaIPM();
  n.CondicaoPagamento.Condicao = cpPIX;
  const std::string xml = t.Rps(n);
  TNFSe lida;
  ASSERT_TRUE(Ler(t, xml, lida)) << xml;
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(lida.IdentificacaoRps.Serie, "A");
  EXPECT_EQ(lida.DataEmissaoRps, n.DataEmissaoRps);
  EXPECT_EQ(lida.Competencia, n.Competencia);
  EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(lida.Prestador.Endereco.CodigoMunicipio, "4209102");
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "45997418000153");
  // Read before the prestador, the tomador is compared with an empty city.
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.Tipo, tpPJforaMunicipio);
  EXPECT_EQ(lida.Tomador.RazaoSocial, "Tomadora & Filhos Ltda");
  EXPECT_EQ(lida.Tomador.Endereco.CEP, "89201000");
  EXPECT_EQ(lida.OutrasInformacoes, "Pedido <77> & cia");
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 1);
  const TItemServicoCollectionItem& i = lida.Servico.ItemServico.Items(0);
  EXPECT_EQ(i.ItemListaServico, "0107");
  EXPECT_DOUBLE_EQ(i.Quantidade, 2);
  EXPECT_DOUBLE_EQ(i.ValorUnitario, 750);
  EXPECT_DOUBLE_EQ(i.ValorTotal, 1500);
  EXPECT_DOUBLE_EQ(i.ValorISS, 30);
  EXPECT_EQ(i.CodMunPrestacao, "4209102");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1500);
  EXPECT_EQ(lida.CondicaoPagamento.Condicao, cpPIX);
}

// A returned note: number, code, link from "nf"; "C" is cancelled; a foreign tomador.
TEST(IPM, LeituraDeNotaRetornada) {
  TCenarioIPM t("https://127.0.0.1:1/ws");
  const std::string xml =
      "<retorno><nfse><nf><numero_nfse>88</numero_nfse><serie_nfse>1</serie_nfse>"
      "<data_nfse>08/03/2025</data_nfse><hora_nfse>10:11:12-03:00</hora_nfse>"
      "<cod_verificador_autenticidade>ABC123</cod_verificador_autenticidade>"
      "<link_nfse>https://ipm.exemplo/ver?a=1&amp;b=2</link_nfse><situacao>C</situacao>"
      "<situacao_codigo_nfse>1</situacao_codigo_nfse><valor_total>100,00</valor_total>"
      "<valor_desconto>5,00</valor_desconto></nf><tomador><tipo>E</tipo>"
      "<identificador>P123</identificador><pais>Argentina</pais><cidade>Cordoba</cidade>"
      "</tomador><itens><lista><valor_tributavel>100,00</valor_tributavel>"
      "<aliquota_item_lista_servico>3,00</aliquota_item_lista_servico>"
      "<valor_desconto_incondicional>2,00</valor_desconto_incondicional>"
      "<valor_issrf>3,00</valor_issrf></lista></itens></nfse>"
      "<codigo_html>&lt;html&gt;</codigo_html></retorno>";
  TNFSe n;
  ASSERT_TRUE(Ler(t, xml, n));
  EXPECT_EQ(n.Numero, "88");
  EXPECT_EQ(n.SeriePrestacao, "1");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2025, 3, 8, 10, 11, 12, 0));
  EXPECT_EQ(n.CodigoVerificacao, "ABC123");
  EXPECT_EQ(n.Link, "https://ipm.exemplo/ver?a=1&b=2");
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.DocEstrangeiro, "P123");
  EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "");
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "Cordoba");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0).Quantidade, 1);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0).ValorUnitario, 100);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
  // The items' discount wins over the note's.
  EXPECT_DOUBLE_EQ(n.Servico.Valores.DescontoIncondicionado, 2);
}

// 1.00: the form parts login, senha, f1 and "?eletron=1"; the password in no saved copy.
TEST(IPM, Emissao100PorFormulario) {
  TTlsPeer peer([](const TPeerRequest&) {
    return Xml("<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem>"
               "<numero_nfse>88</numero_nfse><serie_nfse>1</serie_nfse>"
               "<data_nfse>08/03/2025</data_nfse><hora_nfse>10:11:12</hora_nfse>"
               "<cod_verificador_autenticidade>ABC123</cod_verificador_autenticidade>"
               "<link_nfse>https://ipm.exemplo/v?c=ABC123&amp;x=1</link_nfse></retorno>");
  }, qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioIPM t(peer.Url("/ws"));
  t.nfse.NotasFiscais().New().NFSe() = NotaIPM();
  t.nfse.Emitir("1", meUnitario, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(r.Sucesso);
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas.Items(0).Codigo, "00001");
  EXPECT_EQ(r.Alertas.Items(0).Descricao, "Sucesso");
  EXPECT_EQ(r.NumeroNota, "88");
  EXPECT_EQ(r.Protocolo, "ABC123");
  EXPECT_EQ(r.Link, "https://ipm.exemplo/v?c=ABC123&x=1");
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Target, "/ws?eletron=1");
  EXPECT_TRUE(q.ClientSubject.empty()) << q.ClientSubject;
  const TResultado partes = PartesDoFormulario(q);
  ASSERT_TRUE(partes.ok) << partes.saida;
  EXPECT_NE(partes.saida.find("login=usuário\n"), std::string::npos) << partes.saida;
  EXPECT_NE(partes.saida.find("senha=s3nh@IPM\n"), std::string::npos) << partes.saida;
  const std::size_t f1 = partes.saida.find("f1=");
  ASSERT_NE(f1, std::string::npos) << partes.saida;
  const std::string rps = partes.saida.substr(f1 + 3, partes.saida.rfind("</nfse>") + 7 - f1 - 3);
  ConferirFixture("ipm-nfse.xml", rps, kGoldensProvedores);
  // The returned data merged into the kept RPS as the note's NFS-e.
  const std::string nota = t.nfse.NotasFiscais().Items(0).XmlNfse();
  EXPECT_NE(nota.find("<numero_nfse>88</numero_nfse>"), std::string::npos) << nota;
  EXPECT_NE(nota.find("<hora_nfse>10:11:12</hora_nfse>"), std::string::npos) << nota;
  const std::string salvos = t.Salvos();
  EXPECT_NE(salvos.find("nfse_12.A"), std::string::npos) << "nothing saved";
  EXPECT_EQ(salvos.find("s3nh@IPM"), std::string::npos);
}

// 1.01: the Basic header of user:password, one part; the returned note stored.
TEST(IPM, Emissao101ComCabecalhoBasic) {
  TTlsPeer peer([](const TPeerRequest&) {
    return Xml("<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><nfse><nf>"
               "<numero_nfse>89</numero_nfse><cod_verificador_autenticidade>XYZ"
               "</cod_verificador_autenticidade></nf><rps><nro_recibo_provisorio>12"
               "</nro_recibo_provisorio></rps></nfse></retorno>");
  }, qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioIPM t(peer.Url("/ws"), ve101);
  t.nfse.NotasFiscais().New().NFSe() = NotaIPM();
  t.nfse.Emitir("1", meUnitario, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Header("Authorization"),
            "Basic " + rtl::EncodeBase64(std::string("usu\xE1rio:s3nh@IPM")));
  const TResultado b = Executar("echo '" + q.Header("Authorization").substr(6) +
                                "' | base64 -d | iconv -f WINDOWS-1252 -t UTF-8");
  EXPECT_EQ(b.saida, "usuário:s3nh@IPM");
  EXPECT_EQ(q.Body.find("name=\"senha\""), std::string::npos);
  EXPECT_NE(q.Body.find("charset=Cp1252"), std::string::npos) << q.Body;
  ASSERT_EQ(t.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(t.nfse.NotasFiscais().Items(0).NFSe().Numero, "89");
  const std::size_t ini = q.Body.find("<nfse");
  ConferirFixture("ipm101-nfse.xml", q.Body.substr(ini, q.Body.rfind("</nfse>") + 7 - ini),
                  kGoldensProvedores);
  EXPECT_EQ(t.Salvos().find("s3nh@IPM"), std::string::npos);
}

// Queries get "?formato_saida=2", cancellation "?eletron=1"; "?pg=rest" none.
TEST(IPM, SufixosEMensagensDosServicos) {
  TTlsPeer peer([](const TPeerRequest&) {
    return Xml("<retorno><mensagem><codigo>00001 - ok</codigo></mensagem></retorno>");
  }, qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioIPM t(peer.Url("/ws"), ve101);
  t.nfse.ConsultarLoteRps("ABC123");
  t.nfse.ConsultarNFSePorRps("12", "A", "1");
  TInfCancelamento c;
  c.NumeroNFSe = "88";
  c.SerieNFSe = "1";
  c.MotCancelamento = "Erro <de> digitacao";
  t.nfse.CancelarNFSe(c);
  const std::vector<TPeerRequest> qs = peer.Requests();
  ASSERT_EQ(qs.size(), 3u);
  EXPECT_EQ(qs[0].Target, "/ws?formato_saida=2");
  EXPECT_NE(qs[0].Body.find("<nfse><pesquisa><codigo_autenticidade>ABC123</codigo_autenticidade>"
                            "</pesquisa></nfse>"),
            std::string::npos);
  EXPECT_EQ(qs[1].Target, "/ws?formato_saida=2");
  EXPECT_NE(qs[1].Body.find("<nfse><pesquisa><cidade>8179</cidade><serie_rps></serie_rps>"
                            "<numero_rps>12</numero_rps></pesquisa></nfse>"),
            std::string::npos)
      << qs[1].Body;
  EXPECT_EQ(qs[2].Target, "/ws?eletron=1");
  EXPECT_NE(qs[2].Body.find("<nfse><nf><numero>88</numero><serie_nfse>1</serie_nfse>"
                            "<situacao>C</situacao><observacao>Erro &lt;de&gt; digitacao"
                            "</observacao></nf><prestador><cpfcnpj>11222333000181</cpfcnpj>"
                            "<cidade>8179</cidade></prestador></nfse>"),
            std::string::npos)
      << qs[2].Body;

  TCenarioIPM rest(peer.Url("/ws?pg=rest"), ve101);
  rest.nfse.ConsultarLoteRps("ABC123");
  EXPECT_EQ(peer.Requests().back().Target, "/ws?pg=rest");
}

// The DANFSE: GET at URL + "/danfse/" + key with the client certificate; only a PDF is saved.
TEST(IPM, DanfseSoEmPdf) {
  const std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n";
  qvtest::TRecordedReplies respostas;
  TPeerResponse p;
  p.Headers = {{"Content-Type", "application/pdf"}};
  p.Body = pdf;
  respostas.OnPath("/ws/danfse/CHAVE1", p);
  TPeerResponse nf;
  // The server's not-found answer, as the transport hands it over.
  nf.Headers = {{"Content-Type", "application/json"}};
  nf.Body = "{\"title\":\"Not Found\",\"status\":404}";
  respostas.OnPath("/ws/danfse/CHAVE2", nf);
  TPeerResponse html;
  html.Headers = {{"Content-Type", "text/html"}};
  html.Body = "<html>manutenção</html>";
  respostas.OnPath("/ws/danfse/CHAVE3", html);
  TTlsPeer peer(respostas, qvtest::TPeerTls::RequireClientCert);
  peer.Start();
  TCenarioIPM t(peer.Url("/ws"));
  t.nfse.ObterDANFSE("CHAVE1");
  const TNFSeObterDANFSEResponse& r = t.nfse.WebService().ObterDANFSE;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(r.Sucesso);
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Method, "GET");
  EXPECT_FALSE(q.ClientSubject.empty());
  EXPECT_TRUE(q.Header("Authorization").empty());
  bool salvo = false;
  for (const auto& e : std::filesystem::recursive_directory_iterator(t.pasta.Path()))
    if (e.path().filename() == "CHAVE1-nfse.pdf") salvo = qvtest::ReadFile(e.path().string()) == pdf;
  EXPECT_TRUE(salvo);

  t.nfse.ObterDANFSE("CHAVE2");
  ASSERT_EQ(t.nfse.WebService().ObterDANFSE.Erros.Count(), 1);
  EXPECT_EQ(t.nfse.WebService().ObterDANFSE.Erros.Items(0).Codigo, "X214");
  t.nfse.ObterDANFSE("CHAVE3");
  const TNFSeObterDANFSEResponse& r3 = t.nfse.WebService().ObterDANFSE;
  ASSERT_EQ(r3.Erros.Count(), 1);
  EXPECT_FALSE(r3.Sucesso);
  EXPECT_NE(r3.Erros.Items(0).Descricao.find("manutenção"), std::string::npos);
  for (const auto& e : std::filesystem::recursive_directory_iterator(t.pasta.Path()))
    EXPECT_NE(e.path().filename(), "CHAVE3-nfse.pdf");
}

// The answers' forms into alerts and errors.
TEST(IPM, RespostasEmCadaForma) {
  struct TCaso {
    const char* corpo;
    const char* tipo;
    bool alerta;
    const char* codigo;
    const char* descricao;
  };
  const TCaso casos[] = {
      {"{\"retorno\":{\"code\":1,\"msg\":\"ok\"}}", "application/json", true, "00001", "ok"},
      {"Falha no servidor", "text/plain", false, "999", "Falha no servidor"},
      {"<retorno><mensagem><codigo>XSD Error 12345 Campo</codigo></mensagem></retorno>",
       "text/xml", false, "12345", "Campo"},
      {"<retorno><mensagem><codigo>Aviso: nota emitida</codigo></mensagem>"
       "<situacao_codigo_nfse>1</situacao_codigo_nfse></retorno>",
       "text/xml", true, "00000", "Aviso: nota emitida"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.corpo);
    TTlsPeer peer([&](const TPeerRequest&) {
      TPeerResponse r;
      r.Headers = {{"Content-Type", c.tipo}};
      r.Body = c.corpo;
      return r;
    }, qvtest::TPeerTls::OptionalClientCert);
    peer.Start();
    TCenarioIPM t(peer.Url("/ws"));
    t.nfse.ConsultarLoteRps("ABC123");
    const TNFSeConsultaLoteRpsResponse& r = t.nfse.WebService().ConsultaLoteRps;
    const TNFSeEventoCollection& lista = c.alerta ? r.Alertas : r.Erros;
    ASSERT_EQ(lista.Count(), 1) << r.ArquivoRetorno;
    EXPECT_EQ(lista.Items(0).Codigo, c.codigo);
    EXPECT_EQ(lista.Items(0).Descricao, c.descricao);
    EXPECT_EQ(r.Sucesso, c.alerta);
  }
}

// Input checks stop a service before the network.
TEST(IPM, ErrosDeEntrada) {
  TCenarioIPM t("https://127.0.0.1:1/ws");
  t.nfse.ConsultarLoteRps("");
  EXPECT_EQ(t.nfse.WebService().ConsultaLoteRps.Erros.Items(0).Codigo, "X101");
  t.nfse.ConsultarNFSePorRps("12", "", "1");
  EXPECT_EQ(t.nfse.WebService().ConsultaNFSeporRps.Erros.Items(0).Codigo, "X103");
  TInfCancelamento c;
  c.NumeroNFSe = "88";
  c.MotCancelamento = "x";
  t.nfse.CancelarNFSe(c);
  EXPECT_EQ(t.nfse.WebService().CancelaNFSe.Erros.Items(0).Codigo, "X112");
  t.nfse.ObterDANFSE("");
  EXPECT_EQ(t.nfse.WebService().ObterDANFSE.Erros.Items(0).Codigo, "X118");
}

}  // namespace
}  // namespace nfse::teste
