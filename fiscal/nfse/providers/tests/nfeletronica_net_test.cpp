// NFEletronica on the local peer: each service goes out as its reviewed golden (token after the
// message, before it in ConsultaXmlNota; no client certificate); the plain-text results of the
// system filed as the note number, the situation, the link or a refusal (an empty result, a
// sentence where a number or a link belongs, any plain cancellation answer); the issued NFS-e
// of its own layout loaded; the RPS written with the system's groups and read back whole; the
// token's password blanked in every saved copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeindex>

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/nfeletronica_abrasf.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kServicoNFEletronica = "https://ws.exemplo.invalid/ws_nf/WS_NF_Serv.asmx";
constexpr const char* kDocumentoNFEletronica = "https://ws.exemplo.invalid/nfse";

struct TCenarioNFEletronica {
  explicit TCenarioNFEletronica(const std::string& params = "", const std::string& versao = "1.00") {
    const std::string url = peer.Url();
    t.ServicosIni("[NFEletronica]\r\nProNameSpace=" + std::string(kServicoNFEletronica) +
                      "\r\nHomNameSpace=" + kServicoNFEletronica + "\r\nProXMLNameSpace=" +
                      kDocumentoNFEletronica + "\r\nHomXMLNameSpace=" + kDocumentoNFEletronica +
                      "\r\n[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=NFEletronica"
                      "\r\nVersao=" + versao + "\r\nProRecepcionar=" + url +
                      "\r\nHomRecepcionar=" + url + "\r\nParams=" + params + "\r\n",
                  3106200);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    c.Geral().Emitente().WSChaveAcesso = "nick&<1>";
    c.Geral().Emitente().WSChaveAutoriz = "senha&<2>";
  }
  // `texto` as the system puts it inside the result element of `operacao`: escaped.
  void Resultado(const std::string& operacao, const std::string& texto) {
    peer.Responder(Envelope("<" + operacao + "Response xmlns=\"" + kServicoNFEletronica + "\"><" +
                            operacao + "Result>" + EscaparValorXml(texto) + "</" + operacao +
                            "Result></" + operacao + "Response>"));
  }
  std::string Rps(TNFSe n) {
    std::string xml, alertas;
    t.nfse.Provider()->GerarXml(n, xml, alertas);
    return xml;
  }
  const TNFSeConsultaLinkNFSeResponse& Link(const std::string& nfse, int rps) {
    TInfConsultaLinkNFSe inf;
    inf.NumeroNFSe = nfse;
    inf.NumeroRps = rps;
    t.nfse.ConsultarLinkNFSe(inf);
    return t.nfse.WebService().ConsultaLinkNFSe;
  }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

// Two notes of the system's NFS-e layout, as its ConsultaXmlNota returns them.
std::string NotasNFEletronica() {
  const auto nota = [](const char* numero, const char* rps) {
    return std::string("<NFSE><NF><Numero>") + numero + "</Numero><Data_Emissao>2024-03-14"
           "</Data_Emissao><Referencia>" + rps + "</Referencia><codigo_servico>1401"
           "</codigo_servico></NF><Totais><Valor_Total>1000.00</Valor_Total><Deducao_Base>10.00"
           "</Deducao_Base><ISS_incluso>49.50</ISS_incluso></Totais><aliq_iss>2.00</aliq_iss>"
           "<Prestador><Nome>Prestadora &amp; Filhos</Nome><CNPJ>11222333000181</CNPJ>"
           "<InscricaoMunicipal>1234567</InscricaoMunicipal></Prestador><Tomador><Nome>Cliente"
           "</Nome><CNPJ>34028316000103</CNPJ><xLgr>Avenida Paulista</xLgr><municipio>São Paulo"
           "</municipio><UF>SP</UF><email_tomador>fiscal@cliente.exemplo</email_tomador>"
           "</Tomador><servico><item><qtde>2</qtde><unid>UN</unid><descricao>Peça</descricao>"
           "<valor_unit>250.000000</valor_unit><valor>500.00</valor></item><item><qtde>1</qtde>"
           "<unid>H</unid><descricao>Mão de obra</descricao><valor_unit>500.000000</valor_unit>"
           "<valor>500.00</valor></item></servico><Assinatura>AB12</Assinatura></NFSE>";
  };
  return "<XML>" + nota("3", "1") + nota("4", "2") + "</XML>";
}

TEST(ProvedorNFEletronica, RegistradoEmQualquerVersao) {
  for (const char* versao : {"1.00", "2.04"}) {
    TCenarioNFEletronica c("", versao);
    ASSERT_NE(c.t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *c.t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), std::type_index(typeid(TRUViNFSeProviderNFEletronica)));
  }
}

// Every service as its golden says, on a well-formed envelope, without a client certificate,
// each answer filed; the token's password in no saved copy.
TEST(ProvedorNFEletronica, CadaServicoNoPar) {
  TCenarioNFEletronica c;
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  const auto conferir = [&](const std::string& nome, const TNFSeWebserviceResponse& r) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(ErrosDaResposta(r), "");
    EXPECT_TRUE(r.Sucesso);
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    ConferirFixture("nfeletronica-" + nome + ".xml", PedidoGolden(q));
    EXPECT_TRUE(q.ClientSubject.empty()) << q.ClientSubject;
    const TResultado b = BemFormado(q.Body);
    EXPECT_TRUE(b.ok) << b.saida;
  };

  c.Resultado("UploadArquivo", "4711");
  const TNFSeWebserviceResponse& lote = RodarMembro(svLote, c.t);
  conferir("lote", lote);
  EXPECT_EQ(lote.NumeroNota, "4711");

  c.Resultado("Consulta_Ref_Detalhe", "NOTA 123 EMITIDA");
  const TNFSeWebserviceResponse& rps = RodarMembro(svRps, c.t);
  conferir("rps", rps);
  EXPECT_EQ(rps.NumeroNota, "123");
  EXPECT_EQ(rps.Situacao, "NOTA 123 EMITIDA");

  c.t.nfse.NotasFiscais().Clear();
  c.Resultado("ConsultaXmlNota", NotasNFEletronica());
  conferir("nfse", RodarMembro(svNfse, c.t));
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
  const TNFSe& n = c.t.nfse.NotasFiscais().Items(1).NFSe();
  EXPECT_EQ(n.Numero, "4");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "2");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 3, 14));
  EXPECT_EQ(n.Servico.ItemListaServico, "14.01");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 990);
  // The root's rate is the INSS one when no retention group says otherwise.
  EXPECT_DOUBLE_EQ(n.Servico.Valores.AliquotaInss, 2);
  EXPECT_EQ(n.Prestador.RazaoSocial, "Prestadora & Filhos");
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "São Paulo");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(n.Servico.ItemServico.Items(1).Descricao, "Mão de obra");
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(1).ValorUnitario, 500);
  EXPECT_EQ(n.Assinatura, "AB12");

  // A link whose query string carries a bare ampersand.
  c.Resultado("Consulta_Link", "https://nfe.exemplo.invalid/ver.aspx?a=1&b=2");
  const TNFSeConsultaLinkNFSeResponse& link = c.Link("3", 15);
  conferir("link", link);
  EXPECT_EQ(link.Link, "https://nfe.exemplo.invalid/ver.aspx?a=1&b=2");

  c.peer.Responder(Envelope("<Cancela_NFeResponse><Cancela_NFeResult><ListaMensagemRetorno/>"
                            "</Cancela_NFeResult></Cancela_NFeResponse>"));
  conferir("cancelamento", RodarMembro(svCancelamento, c.t));

  int salvos = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    const std::string texto = qvtest::ReadFile(e.path().string());
    if (texto.find("token_pass") == std::string::npos) continue;
    ++salvos;
    EXPECT_EQ(texto.find("senha&amp;"), std::string::npos) << e.path() << " sem máscara";
  }
  EXPECT_GT(salvos, 0);
}

// The results that are plain text: what each means, and what is a refusal.
TEST(ProvedorNFEletronica, ResultadosEmTexto) {
  struct TCaso {
    const char* operacao;
    const char* texto;
    const char* erros;
    const char* campo;  // NumeroNota, Situacao or Link as filed
  };
  const TCaso casos[] = {
      {"UploadArquivo", "4711", "", "4711"},
      {"UploadArquivo", "CNPJ do prestador invalido", " CNPJ do prestador invalido\n", "0"},
      {"UploadArquivo", "", "X201 WebService retornou um XML vazio.\n", ""},
      {"Consulta_Ref_Detalhe", "RPS NAO ENCONTRADO", " RPS NAO ENCONTRADO\n", ""},
      {"Consulta_Link", "http://nfe.exemplo.invalid/v?n=3", "", "http://nfe.exemplo.invalid/v?n=3"},
      {"Consulta_Link", "Nota inexistente", " Nota inexistente\n", ""},
      // A sentence with digits is no link either.
      {"Consulta_Link", "Nota cancelada em 12", " Nota cancelada em 12\n", ""},
      {"Consulta_Link", "", "X201 WebService retornou um XML vazio.\n", ""},
      // Whatever a plain cancellation answer says, it is a refusal.
      {"Cancela_NFe", "Cancelamento efetuado", " Cancelamento efetuado\n", ""},
      {"ConsultaXmlNota", "Nota nao encontrada", " Nota nao encontrada\n", ""},
  };
  for (const TCaso& k : casos) {
    SCOPED_TRACE(std::string(k.operacao) + ": " + k.texto);
    TCenarioNFEletronica c;
    c.Resultado(k.operacao, k.texto);
    const std::string op = k.operacao;
    const TNFSeWebserviceResponse* r = nullptr;
    std::string campo;
    if (op == "UploadArquivo") {
      r = &RodarMembro(svLote, c.t);
      campo = r->NumeroNota;
    } else if (op == "Consulta_Ref_Detalhe") {
      r = &RodarMembro(svRps, c.t);
      campo = r->Situacao;
    } else if (op == "Consulta_Link") {
      r = &c.Link("3", 15);
      campo = r->Link;
    } else if (op == "Cancela_NFe") {
      r = &RodarMembro(svCancelamento, c.t);
    } else {
      r = &RodarMembro(svNfse, c.t);
    }
    EXPECT_EQ(ErrosDaResposta(*r), k.erros);
    EXPECT_EQ(r->Sucesso, std::string(k.erros).empty());
    EXPECT_EQ(campo, k.campo);
  }
}

// The link query needs both numbers, the NFS-e's first; nothing is sent without them.
TEST(ProvedorNFEletronica, LinkSemNumeros) {
  TCenarioNFEletronica c;
  EXPECT_EQ(ErrosDaResposta(c.Link("", 0)), "X108 Número da NFSe não informado.\n");
  EXPECT_EQ(ErrosDaResposta(c.Link("3", 0)), "X102 Número do RPS/DPS não informado.\n");
  EXPECT_TRUE(c.peer.Pedidos().empty());
}

// The system's RPS groups, and the RPS read back and written again unchanged.
TEST(ProvedorNFEletronica, RpsIdaEVolta) {
  TCenarioNFEletronica c;
  TNFSe n = NotaRps();
  n.Tomador.IdentificacaoTomador.CpfCnpj = "390.533.447-05";
  n.Servico.Valores.ValorIssRetido = 12.5;
  n.CondicaoPagamento.DataVencimento = rtl::EncodeDate(2024, 4, 10);
  n.CondicaoPagamento.InstrucaoPagamento = "Boleto & PIX";
  n.CondicaoPagamento.CodigoVencimento = 101;
  const std::string rps = c.Rps(n);
  const TResultado b = BemFormado(rps);
  ASSERT_TRUE(b.ok) << b.saida;
  EXPECT_NE(rps.find("<InfRps Id=\"15A\">"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<CpfCnpj><Cnpj>39053344705</Cnpj></CpfCnpj>"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<IssRetido>12.50</IssRetido><ValorIR>0.00</ValorIR>"), std::string::npos);
  EXPECT_NE(rps.find("<Aliquota>0.0500</Aliquota>"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<Endereco><Logradouro>Avenida Paulista</Logradouro>"), std::string::npos);
  EXPECT_NE(rps.find("<CondicaoPagamento><DataVencimento>2024-04-10</DataVencimento>"
                     "<InstrucaoPagamento>Boleto &amp; PIX</InstrucaoPagamento><CodigoVencimento>"
                     "101</CodigoVencimento></CondicaoPagamento></Tomador>"),
            std::string::npos)
      << rps;

  TNFSe lida;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(rps, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(c.Rps(lida), rps);

  // Only the complement: no address group.
  n.Tomador.Endereco = {};
  n.Tomador.Endereco.Complemento = "Sala 1";
  EXPECT_EQ(c.Rps(n).find("<Endereco>"), std::string::npos);

  TCenarioNFEletronica inteira("NaoDividir100:1");
  n.Servico.Valores.Aliquota = 0.05;
  EXPECT_NE(inteira.Rps(n).find("<Aliquota>5.0000</Aliquota>"), std::string::npos);
}

}  // namespace
}  // namespace nfse::teste
