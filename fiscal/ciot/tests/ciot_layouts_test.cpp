// The three operator layouts: the eFrete SOAP body, the Pamcard pairs and the agency's JSON,
// each pinned by one reviewed fixture of a whole transport operation and by the cases that
// change what is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fiscal/ciot/layouts/ciot_w.h"
#include "fiscal/ciot/model/ciot.h"
#include "fiscal/ciot/tests/ciot_exemplos.h"
#include "platform/rtl/json.h"
#include "tests/support/test_support.h"

namespace {

using namespace ciot;

struct TEscrito {
  std::string texto;
  bool semAlertas;
  std::string alertas;
};

template <class Layout>
TEscrito Escrever(TCIOT& c, int ambiente = 2) {
  Layout w;
  w.SetCIOT(&c);
  w.Ambiente = ambiente;
  const bool ok = w.GerarXml();
  return {w.Gerador().ArquivoFormatoXML(), ok, w.Gerador().ListaDeAlertas().Text()};
}

// Compared with the reviewed fixture; QV_REGRAVAR_GOLDEN rewrites it (read the diff).
void ConferirFixture(const std::string& relativo, const std::string& obtido) {
  const std::string arquivo = qvtest::FixturePath("ciot/" + relativo);
  if (std::getenv("QV_REGRAVAR_GOLDEN") != nullptr) qvtest::WriteFile(arquivo, obtido);
  EXPECT_EQ(qvtest::ReadFile(arquivo), obtido) << relativo;
}

bool Contem(const std::string& t, const std::string& s) { return t.find(s) != std::string::npos; }

// --- eFrete ---

TEST(LayoutEFrete, AdicionarPadraoPinnedByFixture) {
  TCIOT c;
  exemplos::Adicionar(c);
  c.Integradora.Token = "tok";
  ConferirFixture("efrete/pedido-AdicionarOperacaoTransporte.xml", Escrever<TCIOTW_eFrete>(c).texto);
}

TEST(LayoutEFrete, FrameAndVersions) {
  TCIOT login;
  login.Integradora.Operacao = opLogin;
  const TEscrito l = Escrever<TCIOTW_eFrete>(login);
  EXPECT_EQ(l.texto, "<log:Login><obj:LoginRequest><obj:Versao>1</obj:Versao></obj:LoginRequest></log:Login>");
  EXPECT_TRUE(l.semAlertas) << l.alertas;

  TCIOT viagem;
  viagem.Integradora.Operacao = opAdicionarViagem;
  EXPECT_TRUE(Contem(Escrever<TCIOTW_eFrete>(viagem, 1).texto, "<obj1:Versao>4</obj1:Versao>"));
  const std::string h = Escrever<TCIOTW_eFrete>(viagem, 2).texto;
  EXPECT_TRUE(Contem(h, "<obj1:Versao>3</obj1:Versao>"));
  // Empty trip and payment groups are still written in the add-trip request.
  EXPECT_TRUE(Contem(h, "<adic:Viagens></adic:Viagens><adic:Pagamentos></adic:Pagamentos>"));

  TCIOT veiculo;
  veiculo.Integradora.Operacao = opGravarVeiculo;
  veiculo.GravarVeiculo.Placa = "ABC1234";
  EXPECT_EQ(Escrever<TCIOTW_eFrete>(veiculo).texto,
            "<veic:Gravar><obj:GravarRequest><obj1:Versao>1</obj1:Versao></obj:GravarRequest>"
            "</veic:Gravar>");

  TCIOT prop;
  prop.Integradora.Operacao = opGravarProprietario;
  prop.GravarProprietario.CNPJ = "12345678000195";
  const std::string semEndereco = Escrever<TCIOTW_eFrete>(prop).texto;
  EXPECT_FALSE(Contem(semEndereco, "Endereco"));
  EXPECT_FALSE(Contem(semEndereco, "Telefones"));
  prop.GravarProprietario.Telefones.Fixo.Numero = 1234567;
  EXPECT_TRUE(Contem(Escrever<TCIOTW_eFrete>(prop).texto,
                     "<obj1:Fixo><obj1:DDD>0</obj1:DDD><obj1:Numero>01234567</obj1:Numero></obj1:Fixo>"));

  TCIOT retificar;
  retificar.Integradora.Operacao = opRetificar;
  const std::string r = Escrever<TCIOTW_eFrete>(retificar).texto;
  EXPECT_FALSE(Contem(r, "Veiculos"));
  EXPECT_TRUE(Contem(r, "<obj:QuantidadeSaques>0</obj:QuantidadeSaques>"));

  TCIOT rota;
  rota.Integradora.Operacao = opIncluirRota;
  const TEscrito outra = Escrever<TCIOTW_eFrete>(rota);
  EXPECT_EQ(outra.texto, "");
  EXPECT_TRUE(outra.semAlertas);
}

TEST(LayoutEFrete, TripTypeDecidesTheGroups) {
  TCIOT frota;
  exemplos::Adicionar(frota, Frota);
  frota.AdicionarOperacao.Destinatario.CpfOuCnpj = "12345678000195";
  const std::string f = Escrever<TCIOTW_eFrete>(frota).texto;
  EXPECT_FALSE(Contem(f, "<adic:Viagens>"));
  EXPECT_FALSE(Contem(f, "Impostos"));
  EXPECT_FALSE(Contem(f, "Destinatario"));
  EXPECT_TRUE(Contem(f, "<obj1:Contratante>"));

  TCIOT tac;
  exemplos::Adicionar(tac, TAC_Agregado);
  const std::string t = Escrever<TCIOTW_eFrete>(tac).texto;
  for (const char* ausente : {"DataInicioViagem", "CodigoNCMNaturezaCarga", "PesoCarga",
                              "TipoEmbalagem", "CodigoTipoCarga", "AltoDesempenho",
                              "<adic:Viagens>", "ToleranciaDePerdaDeMercadoria"})
    EXPECT_FALSE(Contem(t, ausente)) << ausente;

  // A payment by eFRETE card with bank data filled: no bank group in the add-operation
  // request, one in the add-payment request.
  TCIOT pag;
  exemplos::Adicionar(pag);
  pag.AdicionarOperacao.Pagamentos.Items(0).TipoPagamento = eFRETE;
  EXPECT_FALSE(Contem(Escrever<TCIOTW_eFrete>(pag).texto, "<obj2:InformacoesBancarias>"));
  pag.Integradora.Operacao = opAdicionarPagamento;
  pag.AdicionarPagamento.Pagamentos.New() = pag.AdicionarOperacao.Pagamentos.Items(0);
  EXPECT_TRUE(Contem(Escrever<TCIOTW_eFrete>(pag).texto, "<obj:InformacoesBancarias>"));
}

// --- Pamcard ---

std::string ParCiotLayouts(const std::string& k, const std::string& v) {
  return "<fields><key>" + k + "</key><value>" + v + "</value></fields>";
}

TEST(LayoutPamcard, ContratoFretePinnedByFixture) {
  TCIOT c;
  exemplos::Adicionar(c);
  c.AdicionarOperacao.Viagens.Items(0).NotasFiscais.Items(0).Remetente.CodigoNaIntegradora = 123;
  ConferirFixture("pamcard/pedido-InsertFreightContract.xml", Escrever<TCIOTW_Pamcard>(c).texto);
}

TEST(LayoutPamcard, CancelTripAndPayees) {
  TCIOT c;
  c.Integradora.Operacao = opCancelar;
  c.CancelarOperacao.MatrizCNPJ = "12.345.678/0001-95";
  c.CancelarOperacao.IdOperacaoCliente = "123456789012345678";
  c.CancelarOperacao.Motivo = "Desistência";
  const TEscrito e = Escrever<TCIOTW_Pamcard>(c);
  EXPECT_EQ(e.texto, "<arg0><context>CancelTrip</context>" +
                         ParCiotLayouts("viagem.contratante.documento.numero", "12345678000195") +
                         ParCiotLayouts("viagem.id.cliente", "123456789012345678") +
                         ParCiotLayouts("viagem.antt.cancelamento.motivo", "Desistencia") + "</arg0>");
  EXPECT_TRUE(e.semAlertas) << e.alertas;
  c.CancelarOperacao.Motivo = "";
  const TEscrito vazio = Escrever<TCIOTW_Pamcard>(c);
  EXPECT_TRUE(Contem(vazio.texto, "<key>viagem.antt.cancelamento.motivo</key><value/>"));
  EXPECT_FALSE(vazio.semAlertas);
  c.CancelarOperacao.FilialCNPJ = "12345678000276";
  EXPECT_TRUE(Contem(Escrever<TCIOTW_Pamcard>(c).texto,
                     ParCiotLayouts("viagem.unidade.documento.tipo", "1") +
                         ParCiotLayouts("viagem.unidade.documento.numero", "12345678000276")));

  TCIOT contrato;
  exemplos::Adicionar(contrato);
  const std::string k = Escrever<TCIOTW_Pamcard>(contrato).texto;
  EXPECT_TRUE(Contem(k, ParCiotLayouts("viagem.favorecido.qtde", "2")));
  EXPECT_TRUE(Contem(k, ParCiotLayouts("viagem.favorecido1.tipo", "1") + ParCiotLayouts("viagem.favorecido1.documento.qtde", "2")));
  EXPECT_TRUE(Contem(k, ParCiotLayouts("viagem.favorecido2.tipo", "3") + ParCiotLayouts("viagem.favorecido2.documento.qtde", "4")));
  EXPECT_TRUE(Contem(k, ParCiotLayouts("viagem.favorecido1.meio.pagamento", "0")));
  EXPECT_TRUE(Contem(k, ParCiotLayouts("viagem.carga.tipo", "7") + ParCiotLayouts("viagem.carga.natureza", "0123")));
  EXPECT_TRUE(Contem(k, ParCiotLayouts("viagem.veiculo1.placa", "ABC1D23")));
  EXPECT_TRUE(Contem(k, ParCiotLayouts("viagem.carga.peso", "1234.50")));
}

TEST(LayoutPamcard, OtherOperations) {
  TCIOT cartao;
  cartao.Integradora.Operacao = opIncluirCartaoPortador;
  cartao.IncluirCartaoPortador.Portador.Telefones.Fixo.DDD = 11;
  const std::string k = Escrever<TCIOTW_Pamcard>(cartao).texto;
  EXPECT_TRUE(Contem(k, ParCiotLayouts("viagem.cartao.portador.telefone.ddd", "011")));
  EXPECT_FALSE(Contem(k, "viagem.cartao.portador.celular.ddd"));

  TCIOT busca;
  busca.Integradora.Operacao = opObterCodigoIOT;
  const std::string b = Escrever<TCIOTW_Pamcard>(busca).texto;
  EXPECT_TRUE(Contem(b, ParCiotLayouts("viagem.pedagio.obter.praca", "N")));
  EXPECT_TRUE(Contem(b, ParCiotLayouts("viagem.obter.postos", "N")));

  TCIOT encerrar;
  encerrar.Integradora.Operacao = opEncerrar;
  const std::string e0 = Escrever<TCIOTW_Pamcard>(encerrar).texto;
  EXPECT_TRUE(Contem(e0, ParCiotLayouts("viagem.frete.valor.bruto", "0.00") + ParCiotLayouts("viagem.frete.item.qtde", "0") +
                             ParCiotLayouts("viagem.carga.peso", "0.00")));
  encerrar.EncerrarOperacao.Frete.Itens.New().Tipo = 1;
  encerrar.EncerrarOperacao.Frete.Itens.New().Tipo = 2;
  EXPECT_TRUE(Contem(Escrever<TCIOTW_Pamcard>(encerrar).texto,
                     ParCiotLayouts("viagem.frete.item1.tipo", "1") + ParCiotLayouts("viagem.frete.item1.valor", "0.00") +
                         ParCiotLayouts("viagem.frete.item2.tipo", "2")));

  // Long numbers go as their digits, never through a 32-bit integer.
  TCIOT pedagio;
  pedagio.Integradora.Operacao = opPagamentoPedagio;
  pedagio.PagamentoPedagio.CodigoIdentificacaoOperacao = "123456789012";
  EXPECT_TRUE(Contem(Escrever<TCIOTW_Pamcard>(pedagio).texto,
                     ParCiotLayouts("viagem.antt.ciot.numero", "123456789012")));

  TCIOT router;
  router.Integradora.Operacao = opRoteirizar;
  const std::string r = Escrever<TCIOTW_Pamcard>(router).texto;
  EXPECT_TRUE(Contem(r, ParCiotLayouts("viagem.pedagio.roteirizar.tipo", "1")));
  EXPECT_TRUE(Contem(r, ParCiotLayouts("viagem.obter.uf", "N") + ParCiotLayouts("viagem.obter.posto", "N") + "</arg0>"));

  for (TpOperacao op : {opAdicionarViagem, opRetificar, opObterPdf}) {
    TCIOT c;
    c.Integradora.Operacao = op;
    const TEscrito e = Escrever<TCIOTW_Pamcard>(c);
    EXPECT_EQ(e.texto, "<arg0></arg0>");
    EXPECT_TRUE(e.semAlertas);
  }
}

// --- The agency ---

TEST(LayoutANTT, DeclaracaoPinnedByFixture) {
  TCIOT c;
  exemplos::Adicionar(c);
  const TEscrito e = Escrever<TCIOTW_ANTT>(c);
  EXPECT_TRUE(e.semAlertas) << e.alertas;
  ConferirFixture("antt/pedido-DeclaracaoOperacaoTransporte.json", e.texto);
  const rtl::TJson o = rtl::TJson::Parse(e.texto);
  EXPECT_EQ(o.GetString("RNTRCContratado"), "000012345");
  EXPECT_EQ(o.GetString("RNTRCContratante"), "123456789");
  EXPECT_EQ(o["InfPagamento"][0].GetInteger("TipoPagamento"), 3);
  EXPECT_EQ(o["InfPagamento"][0].GetInteger("IndPagamento"), 1);
  EXPECT_EQ(o["InfPagamento"][1].GetInteger("TipoPagamento"), 6);
  EXPECT_FALSE(o["InfPagamento"][1].Has("NumeroParcela"));
  EXPECT_TRUE(o.Has("InfIndicadoresOperacionais"));
}

TEST(LayoutANTT, TripTypesAndOperations) {
  TCIOT tac;
  exemplos::Adicionar(tac, TAC_Agregado);
  const rtl::TJson t = rtl::TJson::Parse(Escrever<TCIOTW_ANTT>(tac).texto);
  EXPECT_EQ(t.GetInteger("TipoOperacao"), 3);
  for (const char* k : {"DataInicioViagem", "OrigemDestino", "DadosCarga", "InfIndicadoresOperacionais"})
    EXPECT_FALSE(t.Has(k)) << k;

  TCIOT frota;
  exemplos::Adicionar(frota, Frota);
  frota.AdicionarOperacao.Veiculos.Clear();
  const TEscrito f = Escrever<TCIOTW_ANTT>(frota);
  EXPECT_FALSE(f.semAlertas);
  EXPECT_TRUE(Contem(f.alertas, "Tipo de viagem inválido para a integradora ANTT."));
  const rtl::TJson fj = rtl::TJson::Parse(f.texto);
  EXPECT_EQ(fj.GetInteger("TipoOperacao", -1), 0);
  EXPECT_TRUE(fj["Veiculos"].IsArray());
  EXPECT_EQ(fj["Veiculos"].Count(), 0);

  TCIOT excecao;
  excecao.Integradora.Operacao = opConsultarExcecao;
  excecao.ConsultarTransportador.CpfCnpjTransportador = "12.345.678/0001-95";
  EXPECT_EQ(Escrever<TCIOTW_ANTT>(excecao).texto, "{\"CPFCNPJTransportador\":\"12345678000195\"}");

  TCIOT retificar;
  retificar.Integradora.Operacao = opRetificar;
  retificar.RetificarOperacao.CodigoIdentificacaoOperacao = "1";
  EXPECT_EQ(Escrever<TCIOTW_ANTT>(retificar).texto, "{\"CodigoIdentificacaoOperacao\":\"1\"}");

  TCIOT motorista;
  motorista.Integradora.Operacao = opGravarMotorista;
  const TEscrito m = Escrever<TCIOTW_ANTT>(motorista);
  EXPECT_EQ(m.texto, "");
  EXPECT_TRUE(Contem(m.alertas, "Operação não disponível para a integradora ANTT."));
}

}  // namespace
