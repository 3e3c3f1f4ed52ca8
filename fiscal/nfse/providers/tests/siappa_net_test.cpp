// Siappa on the local peer that asks for the client certificate: the emission record in its
// wrapper with an empty SOAP action, one note per call, the cancellation, query and token
// records with their values escaped, the password and token blanked in saved copies, and the
// status fields of each answer read into errors, notes and the token.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/siappa_proprio.h"
#include "fiscal/nfse/providers/tests/soap_proprio_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kTokenSiappa = "tok&<en>";

struct TCenarioSiappa : TCenarioSoap {
  TCenarioSiappa() : TCenarioSoap("Siappa", "1.00", "") {
    TEmitenteConfNFSe& e = t.nfse.Configuracoes().Geral().Emitente();
    e.WSUser = "4321";
    e.WSChaveAutoriz = kTokenSiappa;
  }
  TRUViNFSeProviderSiappa& Provedor() {
    return dynamic_cast<TRUViNFSeProviderSiappa&>(*t.nfse.Provider());
  }
};

std::string RespostaSiappa(const std::string& servico, const std::string& corpo) {
  return Envelope("<" + servico + ".ExecuteResponse xmlns=\"issqnwebev3v2\">" + corpo + "</" +
                  servico + ".ExecuteResponse>");
}

// The taker of São Paulo, the service in the provider's municipality (São Paulo too).
TNFSe NotaSiappa() {
  TNFSe n = NotaRps();
  n.Prestador.Endereco.CodigoMunicipio = "3550308";
  n.Servico.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.TipoLogradouro = "AV";
  n.Tomador.Endereco.xMunicipio = "Sao Paulo";
  n.Tomador.Endereco.CEP = "01310100";
  n.Servico.Discriminacao = "Linha 1\r\nLinha 2";
  return n;
}

TEST(Siappa, CriadoPelaLinhaDoMunicipio) {
  TCenarioSiappa c;
  ASSERT_NE(c.t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderSiappa));
}

// The record's choices: nature by the taker's digits, the summary's default, the retention
// place and the rate, the optional deductions.
TEST(Siappa, CamposDoRegistro) {
  struct Caso {
    const char* documento;
    const char* municipioServico;
    const char* outras;
    double deducoes;
    std::vector<const char*> trechos;
    std::vector<const char*> ausentes;
  };
  const Caso casos[] = {
      {"39053344705", "3550308", "",
       0,
       {"<ws_001_in_tom_nat>F</ws_001_in_tom_nat>",
        "<ws_001_in_nfse_desc_resumida>VIDE DESCRICAO DETALHADA</ws_001_in_nfse_desc_resumida>",
        "<ws_001_in_nfse_local_retencao>S</ws_001_in_nfse_local_retencao>"},
       {"ws_001_in_nfse_aliquota_aplicada", "ws_001_in_nfse_valor_deducoes"}},
      {"123456789012", "3106200", "Resumo",
       10,
       {"<ws_001_in_tom_nat>J</ws_001_in_tom_nat>",
        "<ws_001_in_nfse_desc_resumida>Resumo</ws_001_in_nfse_desc_resumida>",
        "<ws_001_in_nfse_local_retencao>N</ws_001_in_nfse_local_retencao>",
        "<ws_001_in_nfse_aliquota_aplicada>5.00</ws_001_in_nfse_aliquota_aplicada>",
        "<ws_001_in_nfse_valor_deducoes>10.00</ws_001_in_nfse_valor_deducoes>"},
       {}},
      // A service municipality that is not a 7-digit code: the taker's municipality decides.
      {"34028316000103", "", "",
       0,
       {"<ws_001_in_tom_nat>J</ws_001_in_tom_nat>",
        "<ws_001_in_nfse_local_retencao>S</ws_001_in_nfse_local_retencao>"},
       {"ws_001_in_nfse_aliquota_aplicada"}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.documento);
    TCenarioSiappa c;
    TNFSe n = NotaSiappa();
    n.Tomador.IdentificacaoTomador.CpfCnpj = k.documento;
    n.Servico.CodigoMunicipio = k.municipioServico;
    n.OutrasInformacoes = k.outras;
    n.Servico.Valores.ValorDeducoes = k.deducoes;
    std::string xml, alertas;
    c.t.nfse.Provider()->GerarXml(n, xml, alertas);
    EXPECT_TRUE(XmlBemFormado(xml).ok) << xml;
    for (const char* s : k.trechos) EXPECT_NE(xml.find(s), std::string::npos) << s << "\n" << xml;
    for (const char* s : k.ausentes) EXPECT_EQ(xml.find(s), std::string::npos) << s;
  }
}

// The record in its wrapper, empty action, the description's line breaks as the provider's
// mark; the answer's status "S"
// gives the number, code and link; the password and token never reach a saved file.
TEST(Siappa, EmissaoNoPeerESegredosOcultos) {
  TCenarioSiappa c;
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSiappa();
  c.peer.Responder(RespostaSiappa(
      "ws_gera_nfse_token",
      "<Sdt_ws_001_out_gera_nfse_token><ws_001_out_status_retorno>S</ws_001_out_status_retorno>"
      "<ws_001_out_msg_retorno>NFS-e gerada</ws_001_out_msg_retorno><ws_001_out_codigo_retorno>0"
      "</ws_001_out_codigo_retorno><ws_001_out_nfse_numero>321</ws_001_out_nfse_numero>"
      "<ws_001_out_nfse_data_hora>14/03/2024 10:31:05</ws_001_out_nfse_data_hora>"
      "<ws_001_out_nfse_cod_validacao>ABC123</ws_001_out_nfse_cod_validacao>"
      "<ws_001_out_nfse_url_emissao>https://nfse.exemplo.invalid/n?id=321</ws_001_out_nfse_url_emissao>"
      "</Sdt_ws_001_out_gera_nfse_token>"));
  c.t.nfse.Emitir("1", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "321");
  EXPECT_EQ(r.CodigoVerificacao, "ABC123");
  EXPECT_EQ(r.Link, "https://nfse.exemplo.invalid/n?id=321");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2024, 3, 14, 10, 31, 5, 0));

  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "");
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("siappa-gerarnfse.xml", q.Body, kGoldensProvedores);
  EXPECT_NE(q.Body.find("<ws_gera_nfse_token.Execute xmlns=\"issqnwebev3v2\">"
                        "<Sdt_ws_001_in_gera_nfse_token><ws_001_in_prest_insc_seq>4321<"),
            std::string::npos);
  EXPECT_NE(q.Body.find("<ws_001_in_nfse_desc_detalhada>Linha 1;Linha 2<"), std::string::npos)
      << q.Body;
  EXPECT_NE(q.Body.find("<ws_001_in_prest_ws_token>tok&amp;&lt;en&gt;<"), std::string::npos);
  // Sent with the password and token, kept without them.
  const std::string& guardado = c.t.nfse.NotasFiscais().Items(0).XmlRps;
  EXPECT_NE(q.Body.find(kSenhaWS), std::string::npos);
  EXPECT_EQ(guardado.find(kSenhaWS), std::string::npos) << guardado;
  EXPECT_NE(guardado.find("<ws_001_in_prest_ws_token></ws_001_in_prest_ws_token>"),
            std::string::npos)
      << guardado;

  int salvos = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    const std::string texto = qvtest::ReadFile(e.path().string());
    if (texto.find("ws_001_in_prest_ws_senha") == std::string::npos) continue;
    ++salvos;
    EXPECT_EQ(texto.find(kSenhaWS), std::string::npos) << e.path() << " com a senha";
    EXPECT_EQ(texto.find("tok&amp;"), std::string::npos) << e.path() << " com o token";
  }
  EXPECT_GT(salvos, 0);
}

// A second note would be lost by a service of one record per call; a refusal of the record
// is an error with its code.
TEST(Siappa, UmaNotaPorEmissaoERecusa) {
  TCenarioSiappa c;
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSiappa();
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSiappa();
  c.t.nfse.Emitir("1", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(CodigosDe(r.Erros), std::vector<std::string>{"X003"});
  EXPECT_EQ(r.Erros.Items(0).Descricao,
            "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2");
  EXPECT_TRUE(c.peer.Pedidos().empty());

  c.t.nfse.NotasFiscais().Clear();
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSiappa();
  c.peer.Responder(RespostaSiappa(
      "ws_gera_nfse_token",
      "<Sdt_ws_001_out_gera_nfse_token><ws_001_out_status_retorno>N</ws_001_out_status_retorno>"
      "<ws_001_out_msg_retorno>Senha invalida</ws_001_out_msg_retorno>"
      "<ws_001_out_codigo_retorno>17</ws_001_out_codigo_retorno>"
      "</Sdt_ws_001_out_gera_nfse_token>"));
  c.t.nfse.Emitir("2", meLoteSincrono, false);
  const TNFSeEmiteResponse& s = c.t.nfse.WebService().Emite;
  ASSERT_EQ(CodigosDe(s.Erros), std::vector<std::string>{"17"});
  EXPECT_EQ(s.Erros.Items(0).Descricao, "Senha invalida");
  EXPECT_FALSE(s.Sucesso);
}

TInfCancelamento CancelamentoSiappa() {
  TInfCancelamento i;
  i.DataEmissaoNFSe = rtl::EncodeDate(2024, 3, 14);
  i.NumeroNFSe = "321";
  i.CodServ = "1401";
  i.CodVerificacao = "A&B";
  return i;
}

// Refusals in their order before anything is sent; the record escaped; status "S" sets
// today's date, "N" is an error.
TEST(Siappa, Cancelamento) {
  struct Recusa {
    void (*mudar)(TInfCancelamento&, TEmitenteConfNFSe&);
    const char* codigo;
  };
  const Recusa recusas[] = {
      {[](TInfCancelamento& i, TEmitenteConfNFSe&) { i.DataEmissaoNFSe = 0; }, "X122"},
      {[](TInfCancelamento& i, TEmitenteConfNFSe&) { i.NumeroNFSe.clear(); }, "X108"},
      {[](TInfCancelamento& i, TEmitenteConfNFSe&) { i.CodServ.clear(); }, "X123"},
      {[](TInfCancelamento& i, TEmitenteConfNFSe&) { i.CodVerificacao.clear(); }, "X117"},
      {[](TInfCancelamento&, TEmitenteConfNFSe& e) { e.WSUser.clear(); }, "X119"},
      {[](TInfCancelamento&, TEmitenteConfNFSe& e) { e.WSSenha.clear(); }, "X120"},
  };
  for (const Recusa& k : recusas) {
    SCOPED_TRACE(k.codigo);
    TCenarioSiappa c;
    TInfCancelamento i = CancelamentoSiappa();
    k.mudar(i, c.t.nfse.Configuracoes().Geral().Emitente());
    c.t.nfse.CancelarNFSe(i);
    EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros),
              std::vector<std::string>{k.codigo});
    EXPECT_TRUE(c.peer.Pedidos().empty());
  }

  TCenarioSiappa c;
  c.peer.Responder(
      {RespostaSiappa("ws_cancela_nfse_token",
                "<Sdt_ws_002_out_canc_nfse_token><ws_002_out_status_retorno>S"
                "</ws_002_out_status_retorno><ws_002_out_msg_retorno>NFS-e cancelada"
                "</ws_002_out_msg_retorno></Sdt_ws_002_out_canc_nfse_token>"),
       RespostaSiappa("ws_cancela_nfse_token",
                "<Sdt_ws_002_out_canc_nfse_token><ws_002_out_status_retorno>N"
                "</ws_002_out_status_retorno><ws_002_out_msg_retorno>Nota ja cancelada"
                "</ws_002_out_msg_retorno><ws_002_out_codigo_retorno>31"
                "</ws_002_out_codigo_retorno></Sdt_ws_002_out_canc_nfse_token>")});
  TInfCancelamento i = CancelamentoSiappa();
  c.t.nfse.CancelarNFSe(i);
  const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.RetCancelamento.DataHora, rtl::Date());
  EXPECT_EQ(r.RetCancelamento.MsgCanc, "NFS-e cancelada");
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("siappa-cancelarnfse.xml", q.Body, kGoldensProvedores);
  EXPECT_NE(q.Body.find("<ws_002_in_nfse_ano>2024</ws_002_in_nfse_ano><ws_002_in_nfse_mes>03<"
                        "/ws_002_in_nfse_mes><ws_002_in_nfse_numero>321</ws_002_in_nfse_numero>"
                        "<ws_002_in_nfse_cod_especie>10</ws_002_in_nfse_cod_especie>"),
            std::string::npos);
  EXPECT_NE(q.Body.find("<ws_002_in_nfse_cod_validacao>A&amp;B<"), std::string::npos);

  c.t.nfse.CancelarNFSe(i);
  const TNFSeCancelaNFSeResponse& s = c.t.nfse.WebService().CancelaNFSe;
  EXPECT_EQ(CodigosDe(s.Erros), std::vector<std::string>{"31"});
  EXPECT_EQ(s.RetCancelamento.DataHora, 0);
  EXPECT_FALSE(s.Sucesso);
}

// Two records give two notes and the second's number, date and link; a test note reported
// cancelled is cancelled.
TEST(Siappa, ConsultaPorNumero) {
  TCenarioSiappa c;
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorNumero;
  i.DataInicial = rtl::EncodeDate(2024, 3, 1);
  i.NumeroIniNFSe = "321";
  i.CodServ = "1401";
  i.CodVerificacao = "ABC123";
  c.peer.Responder(RespostaSiappa(
      "ws_consulta_nfse_token",
      "<Sdt_ws_003_out_cons_nfse_token><ws_003_out_status_retorno>S</ws_003_out_status_retorno>"
      "<ws_003_out_nfse_numero>321</ws_003_out_nfse_numero><ws_003_out_nfse_data_hora>"
      "14/03/2024 10:31:05</ws_003_out_nfse_data_hora><ws_003_out_nfse_url_emissao>"
      "https://nfse.exemplo.invalid/n?a=1&amp;amp;b=2</ws_003_out_nfse_url_emissao>"
      "<ws_003_out_nfse_cod_validacao>ABC123</ws_003_out_nfse_cod_validacao>"
      "</Sdt_ws_003_out_cons_nfse_token>"
      "<Sdt_ws_003_out_cons_nfse_token><ws_003_out_status_retorno>S</ws_003_out_status_retorno>"
      "<ws_003_out_msg_retorno>A nfs-e de teste está cancelada</ws_003_out_msg_retorno>"
      "<ws_003_out_nfse_numero>322</ws_003_out_nfse_numero><ws_003_out_nfse_data_hora>"
      "15/03/2024 08:00:00</ws_003_out_nfse_data_hora><ws_003_out_nfse_url_emissao>"
      "https://nfse.exemplo.invalid/n?a=2&amp;amp;b=3</ws_003_out_nfse_url_emissao>"
      "<ws_003_out_nfse_cod_validacao>DEF456</ws_003_out_nfse_cod_validacao>"
      "</Sdt_ws_003_out_cons_nfse_token>"));
  c.t.nfse.ConsultarNFSeGenerico(i);
  const TNFSeConsultaNFSeResponse& r = c.t.nfse.WebService().ConsultaNFSe;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "322");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2024, 3, 15, 8, 0, 0, 0));
  EXPECT_EQ(r.Link, "https://nfse.exemplo.invalid/n?a=2&b=3");
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(c.Nota(0).Numero, "321");
  EXPECT_EQ(c.Nota(0).CodigoVerificacao, "ABC123");
  EXPECT_EQ(c.Nota(0).SituacaoNfse, snNormal);
  EXPECT_EQ(c.Nota(1).Numero, "322");
  EXPECT_EQ(c.Nota(1).SituacaoNfse, snCancelado);
  EXPECT_EQ(c.Nota(1).StatusRps, srCancelado);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("siappa-consultarnfse.xml", q.Body, kGoldensProvedores);

  // No record at all.
  c.peer.Responder(RespostaSiappa("ws_consulta_nfse_token", ""));
  c.t.nfse.ConsultarNFSeGenerico(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSe.Erros), std::vector<std::string>{"X999"});
  i.CodVerificacao.clear();
  c.t.nfse.ConsultarNFSeGenerico(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSe.Erros), std::vector<std::string>{"X117"});
}

// A token and its expiry; a record without token nor status is one error.
TEST(Siappa, Token) {
  TCenarioSiappa c;
  c.peer.Responder(
      {RespostaSiappa("ws_gera_token",
                "<Ws_000_out_token>T0K3N</Ws_000_out_token><Ws_000_out_data_expiracao>"
                "20/03/2024 18:45</Ws_000_out_data_expiracao>"),
       RespostaSiappa("ws_gera_token",
                "<Ws_000_out_token></Ws_000_out_token><Ws_000_out_msg_retorno>Senha invalida"
                "</Ws_000_out_msg_retorno><Ws_000_out_codigo_retorno>9"
                "</Ws_000_out_codigo_retorno>")});
  c.t.nfse.GerarToken();
  const TNFSeGerarTokenResponse& r = c.t.nfse.WebService().GerarToken;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Token, "T0K3N");
  EXPECT_EQ(r.DataExpiracao, rtl::EncodeDateTime(2024, 3, 20, 18, 45, 0, 0));
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("siappa-gerartoken.xml", q.Body, kGoldensProvedores);

  c.t.nfse.GerarToken();
  const TNFSeGerarTokenResponse& s = c.t.nfse.WebService().GerarToken;
  EXPECT_EQ(CodigosDe(s.Erros), std::vector<std::string>{"9"});
  EXPECT_FALSE(s.Sucesso);
  c.t.nfse.Configuracoes().Geral().Emitente().WSSenha.clear();
  c.t.nfse.GerarToken();
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().GerarToken.Erros), std::vector<std::string>{"X120"});
}

// The line breaks of a record, and the doubled escapes undone.
TEST(Siappa, QuebrasDoRegistro) {
  TCenarioSiappa c;
  const struct {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"a\r\nb\rc\nd", "a&#10;b&#10;c&#10;d"},
      {"x &amp;amp; y", "x &amp; y"},
      {"p&amp;#10;q", "p&#10;q"},
      {"   ", "   "},
  };
  for (const auto& k : casos)
    EXPECT_EQ(c.Provedor().SubstituirQuebraDeLinha(k.texto, ""), k.esperado) << k.texto;
}

// A returned NFS-e document read into the note; any other text is no RPS of this layout.
TEST(Siappa, LeituraDaNFSe) {
  TCenarioSiappa c;
  const std::string doc =
      "<NFS_E_XML><cabecalho><Cab_CNPJ>11222333000181</Cab_CNPJ></cabecalho><Detalhes_NFS_e>"
      "<Reg_NFS_E><NFS_E_DATA_HORA_CAD>14/03/2024 10:31:05</NFS_E_DATA_HORA_CAD>"
      "<NFS_E_NRO>321</NFS_E_NRO><NFS_E_SERIE>U</NFS_E_SERIE><NFS_E_COD_VALIDACAO>ABC123"
      "</NFS_E_COD_VALIDACAO><NFS_E_STATUS>C</NFS_E_STATUS><NFS_E_TOM_CPF_CNPJ>34028316000103"
      "</NFS_E_TOM_CPF_CNPJ><NFS_E_TOM_NOME_RSO>Cliente</NFS_E_TOM_NOME_RSO>"
      "<NFS_E_TOM_PAIS_NOM>Brasil</NFS_E_TOM_PAIS_NOM><NFS_E_DES_DET>Linha 1;Linha 2"
      "</NFS_E_DES_DET><NFS_E_VLR_BRUTO>1000.00</NFS_E_VLR_BRUTO><NFS_E_VLR_ISSQN>50.00"
      "</NFS_E_VLR_ISSQN><NFS_E_VLR_BASE_CALC>1000.00</NFS_E_VLR_BASE_CALC><NFS_E_ALQ_APL>5.00"
      "</NFS_E_ALQ_APL><NFS_E_DES_RES>Resumo</NFS_E_DES_RES></Reg_NFS_E></Detalhes_NFS_e>"
      "</NFS_E_XML>";
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(doc, n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Numero, "321");
  EXPECT_EQ(n.SeriePrestacao, "U");
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2024, 3, 14, 10, 31, 5, 0));
  EXPECT_EQ(n.Competencia, n.DataEmissao);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Tomador.Endereco.xPais, "Brasil");
  EXPECT_EQ(n.Servico.Discriminacao, "Linha 1\r\nLinha 2");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 1000);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 50);

  TNFSe rps;
  EXPECT_FALSE(c.t.nfse.Provider()->LerXML("<Sdt_ws_001_in_gera_nfse_token/>", rps, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
}

}  // namespace
}  // namespace nfse::teste
