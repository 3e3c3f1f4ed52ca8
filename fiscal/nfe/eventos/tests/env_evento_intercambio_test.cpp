// Round trips of every event kind through the interchange formats: the same event written
// as INI text and as JSON must read into the same values, give byte-identical envEvento
// messages without alerts, and read back from that message with those values again.
#include "fiscal/nfe/eventos/env_evento.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/rtl/datetime.h"

namespace {

using namespace nfe;
using namespace dfe;

constexpr const char* kChaveEnvEventoIntercambio = "35240311222333000181550010000001231123456788";
constexpr const char* kChaveRef = "35240311222333000181550010000001251123456782";
constexpr const char* kHash = "q1rPGMM1cMQ7NmUgGFZtvkGLzDg=";

struct TCasoEnvEventoIntercambio {
  const char* codigo;  // tpEvento
  RODAdUzodOrurov tipo;
  std::string ini;   // keys of the section EVENTO001 (and further sections)
  std::string json;  // members of detEvento after versao and descEvento
  std::function<void(const TDetEvento&)> conferir;
};

std::string IniEnvEventoIntercambio(const TCasoEnvEventoIntercambio& c) {
  return std::string("[EVENTO]\nidLote=42\n[EVENTO001]\nchNFe=") + kChaveEnvEventoIntercambio +
         "\ncOrgao=35\nCNPJ=11222333000181\ndhEvento=05/03/2024 14:07:09\ntpEvento=" + c.codigo +
         "\nnSeqEvento=1\nversaoEvento=1.00\n" + c.ini + "\n";
}

std::string JsonEnvEventoIntercambio(const TCasoEnvEventoIntercambio& c) {
  return std::string(R"({"envEvento":{"idLote":"42","evento":[{"versao":"1.00","infEvento":{)") +
         R"("cOrgao":35,"CNPJ":"11222333000181","chNFe":")" + kChaveEnvEventoIntercambio +
         R"(","dhEvento":"2024-03-05T14:07:09-03:00","tpEvento":")" + c.codigo +
         R"(","nSeqEvento":"1","versaoEvento":"1.00","detEvento":{"versao":"1.00",)" +
         R"("descEvento":"-")" + (c.json.empty() ? "" : "," + c.json) + "}}}]}}";
}

rtl::TDateTime Momento(int dia, int hora, int minuto) {
  return rtl::EncodeDateTime(2024, 3, dia, hora, minuto, 0, 0);
}

const std::string kAutor = "cOrgaoAutor=35\ntpAutor=2\nverAplic=QV-1.0\n";
const std::string kAutorJson = R"("cOrgaoAutor":35,"tpAutor":"2","verAplic":"QV-1.0")";

void ConferirAutor(const TDetEvento& d) {
  EXPECT_EQ(d.cOrgaoAutor, 35);
  EXPECT_EQ(d.tpAutor, taEmpresaDestinataria);
  EXPECT_EQ(d.verAplic, "QV-1.0");
}

const TCasoEnvEventoIntercambio kCasosEnvEventoIntercambio[] = {
    {"110110", teCCe, "xCorrecao=Correcao do endereco de entrega",
     R"("xCorrecao":"Correcao do endereco de entrega")",
     [](const TDetEvento& d) {
       EXPECT_EQ(d.xCorrecao, "Correcao do endereco de entrega");
       EXPECT_EQ(d.xCondUso().rfind("A Carta de Correcao e disciplinada", 0), 0u);
     }},
    {"110111", teCancelamento, "nProt=135240000000001\nxJust=Erro na digitacao do pedido",
     R"("nProt":"135240000000001","xJust":"Erro na digitacao do pedido")",
     [](const TDetEvento& d) {
       EXPECT_EQ(d.nProt, "135240000000001");
       EXPECT_EQ(d.xJust, "Erro na digitacao do pedido");
     }},
    {"110112", teCancSubst,
     std::string("cOrgaoAutor=35\nverAplic=QV-1.0\nnProt=135240000000001\n"
                 "xJust=Substituida pela nota 125\nchNFeRef=") + kChaveRef,
     std::string(R"("cOrgaoAutor":35,"tpAutor":"1","verAplic":"QV-1.0",)"
                 R"("nProt":"135240000000001","xJust":"Substituida pela nota 125","chNFeRef":")") +
         kChaveRef + "\"",
     [](const TDetEvento& d) {
       EXPECT_EQ(d.cOrgaoAutor, 35);
       EXPECT_EQ(d.nProt, "135240000000001");
       EXPECT_EQ(d.chNFeRef, kChaveRef);
     }},
    {"210200", teManifDestConfirmacao, "", "", [](const TDetEvento&) {}},
    {"210210", teManifDestCiencia, "", "", [](const TDetEvento&) {}},
    {"210220", teManifDestDesconhecimento, "xJust=Nao reconheco esta operacao",
     R"("xJust":"Nao reconheco esta operacao")",
     [](const TDetEvento& d) { EXPECT_EQ(d.xJust, "Nao reconheco esta operacao"); }},
    {"210240", teManifDestOperNaoRealizada, "xJust=Mercadoria devolvida ao remetente",
     R"("xJust":"Mercadoria devolvida ao remetente")",
     [](const TDetEvento& d) { EXPECT_EQ(d.xJust, "Mercadoria devolvida ao remetente"); }},
    {"110140", teEPECNFe,
     "cOrgaoAutor=35\ntpAutor=1\nverAplic=QV-1.0\ndhEmi=05/03/2024 13:00:00\ntpNF=1\n"
     "IE=123456789012\nvNF=1.500,00\nvICMS=180,00\nvST=12,34\n"
     "[DEST]\nDestUF=RJ\nDestCNPJCPF=52998224725",
     R"("cOrgaoAutor":35,"tpAutor":"1","verAplic":"QV-1.0","dhEmi":"2024-03-05T13:00:00-03:00",)"
     R"("tpNF":"1","IE":"123456789012","dest":{"UF":"RJ","CNPJCPF":"52998224725",)"
     R"("vNF":1500.00,"vICMS":180,"vST":12.34})",
     [](const TDetEvento& d) {
       EXPECT_EQ(d.dhEmi, Momento(5, 13, 0));
       EXPECT_EQ(d.tpNF, tnSaida);
       EXPECT_EQ(d.IE, "123456789012");
       EXPECT_EQ(d.dest.UF, "RJ");
       EXPECT_EQ(d.dest.CNPJCPF, "52998224725");
       EXPECT_EQ(d.vNF, rtl::Currency(1500));
       EXPECT_EQ(d.vICMS, rtl::Currency(180));
       EXPECT_EQ(d.vST, rtl::Currency::FromRaw(123400));
     }},
    {"111500", tePedProrrog1,
     "nProt=135240000000001\n[itemPedido001]\nnumItem=1\nqtdeItem=2,5\n"
     "[itemPedido002]\nnumItem=3\nqtdeItem=10",
     R"("nProt":"135240000000001","itemPedido":[{"numItem":1,"qtdeItem":2.5},)"
     R"({"numItem":3,"qtdeItem":10}])",
     [](const TDetEvento& d) {
       ASSERT_EQ(d.itemPedido.Count(), 2);
       EXPECT_EQ(d.itemPedido.Items(0).qtdeItem, rtl::Currency::FromRaw(25000));
       EXPECT_EQ(d.itemPedido.Items(1).numItem, 3);
       EXPECT_EQ(d.itemPedido.Items(1).qtdeItem, rtl::Currency(10));
     }},
    {"111501", tePedProrrog2, "nProt=135240000000001\n[itemPedido001]\nnumItem=2\nqtdeItem=4",
     R"("nProt":"135240000000001","itemPedido":[{"numItem":2,"qtdeItem":4}])",
     [](const TDetEvento& d) {
       ASSERT_EQ(d.itemPedido.Count(), 1);
       EXPECT_EQ(d.itemPedido.Items(0).numItem, 2);
     }},
    {"111502", teCanPedProrrog1,
     std::string("idPedidoCancelado=ID111500") + kChaveEnvEventoIntercambio + "01\nnProt=135240000000003",
     std::string(R"("idPedidoCancelado":"ID111500)") + kChaveEnvEventoIntercambio +
         R"(01","nProt":"135240000000003")",
     [](const TDetEvento& d) {
       EXPECT_EQ(d.idPedidoCancelado, std::string("ID111500") + kChaveEnvEventoIntercambio + "01");
       EXPECT_EQ(d.nProt, "135240000000003");
     }},
    {"111503", teCanPedProrrog2,
     std::string("idPedidoCancelado=ID111501") + kChaveEnvEventoIntercambio + "01\nnProt=135240000000004",
     std::string(R"("idPedidoCancelado":"ID111501)") + kChaveEnvEventoIntercambio +
         R"(01","nProt":"135240000000004")",
     [](const TDetEvento& d) { EXPECT_EQ(d.nProt, "135240000000004"); }},
    {"110130", teComprEntregaNFe,
     std::string("cOrgaoAutor=35\ntpAutor=1\nverAplic=QV-1.0\ndhEntrega=06/03/2024 09:00:00\n"
                 "nDoc=52998224725\nxNome=Jose da Silva\nlatGPS=-23,5505\nlongGPS=-46.633308\n"
                 "hashComprovante=") +
         kHash + "\ndhHashComprovante=06/03/2024 09:01:00",
     std::string(R"("cOrgaoAutor":35,"tpAutor":"1","verAplic":"QV-1.0",)"
                 R"("dhEntrega":"2024-03-06T09:00:00-03:00","nDoc":"52998224725",)"
                 R"("xNome":"Jose da Silva","latGPS":-23.5505,"longGPS":-46.633308,)"
                 R"("hashComprovante":")") +
         kHash + R"(","dhHashComprovante":"2024-03-06T09:01:00-03:00")",
     [](const TDetEvento& d) {
       EXPECT_EQ(d.dhEntrega, Momento(6, 9, 0));
       EXPECT_EQ(d.xNome, "Jose da Silva");
       EXPECT_DOUBLE_EQ(d.latGPS, -23.5505);
       EXPECT_DOUBLE_EQ(d.longGPS, -46.633308);
       EXPECT_EQ(d.hashComprovante, kHash);
       EXPECT_EQ(d.dhHashComprovante, Momento(6, 9, 1));
     }},
    {"110131", teCancComprEntregaNFe,
     "cOrgaoAutor=35\ntpAutor=1\nverAplic=QV-1.0\nnProtEvento=135240000000009",
     R"("cOrgaoAutor":35,"tpAutor":"1","verAplic":"QV-1.0","nProtEvento":"135240000000009")",
     [](const TDetEvento& d) { EXPECT_EQ(d.nProtEvento, "135240000000009"); }},
    {"110150", teAtorInteressadoNFe,
     kAutor + "tpAutorizacao=1\n[autXML01]\nCNPJCPF=529.982.247-25",
     kAutorJson + R"(,"tpAutorizacao":"1","autXML":{"CNPJCPF":"52998224725"})",
     [](const TDetEvento& d) {
       ConferirAutor(d);
       EXPECT_EQ(d.tpAutorizacao, taPermite);
       ASSERT_EQ(d.autXML.Count(), 1);
       EXPECT_EQ(d.autXML.Items(0).CNPJCPF, "52998224725");
     }},
    {"110192", teInsucessoEntregaNFe,
     std::string("cOrgaoAutor=92\nverAplic=QV-1.0\ndhTentativaEntrega=06/03/2024 09:00:00\n"
                 "nTentativa=2\ntpMotivo=4\nxJustMotivo=Portaria fechada no horario comercial\n"
                 "latGPS=-23.5505\nlongGPS=-46,633308\nhashTentativaEntrega=") +
         kHash + "\ndhHashTentativaEntrega=06/03/2024 09:01:00\nUF=SP",
     std::string(R"("cOrgaoAutor":92,"verAplic":"QV-1.0",)"
                 R"("dhTentativaEntrega":"2024-03-06T09:00:00-03:00","nTentativa":2,)"
                 R"("tpMotivo":"4","xJustMotivo":"Portaria fechada no horario comercial",)"
                 R"("latGPS":-23.5505,"longGPS":-46.633308,"hashTentativaEntrega":")") +
         kHash + R"(","dhHashTentativaEntrega":"2024-03-06T09:01:00-03:00","UF":"SP")",
     [](const TDetEvento& d) {
       EXPECT_EQ(d.cOrgaoAutor, 92);
       EXPECT_EQ(d.dhTentativaEntrega, Momento(6, 9, 0));
       EXPECT_EQ(d.nTentativa, 2);
       EXPECT_EQ(d.tpMotivo, tmOutro);
       EXPECT_EQ(d.xJustMotivo, "Portaria fechada no horario comercial");
       EXPECT_EQ(d.hashTentativaEntrega, kHash);
       EXPECT_EQ(d.dhHashTentativaEntrega, Momento(6, 9, 1));
     }},
    {"110193", teCancInsucessoEntregaNFe,
     "cOrgaoAutor=92\nverAplic=QV-1.0\nnProtEvento=135240000000010",
     R"("cOrgaoAutor":92,"verAplic":"QV-1.0","nProtEvento":"135240000000010")",
     [](const TDetEvento& d) {
       EXPECT_EQ(d.cOrgaoAutor, 92);
       EXPECT_EQ(d.nProtEvento, "135240000000010");
     }},
    {"110750", teConcFinanceira,
     "verAplic=QV-1.0\n[detPag001]\nindPag=0\ntPag=03\nvPag=150,75\ndPag=07/03/2024\n"
     "CNPJPag=11222333000181\nUFPag=SP\nCNPJIF=00000000000191\ntBand=02\ncAut=AUT123\n"
     "[detPag002]\ntPag=17\nxPag=Pix na entrega\nvPag=10\ndPag=08/03/2024\n"
     "CNPJReceb=11222333000181\nUFReceb=RJ",
     R"("verAplic":"QV-1.0","detPag":[{"indPag":"0","tPag":"03","vPag":150.75,)"
     R"("dPag":"2024-03-07","CNPJPag":"11222333000181","UFPag":"SP","CNPJIF":"00000000000191",)"
     R"("tBand":"02","cAut":"AUT123"},{"tPag":"17","xPag":"Pix na entrega","vPag":10,)"
     R"("dPag":"2024-03-08","CNPJReceb":"11222333000181","UFReceb":"RJ"}])",
     [](const TDetEvento& d) {
       EXPECT_EQ(d.verAplic, "QV-1.0");
       ASSERT_EQ(d.detPag.Count(), 2);
       const TdetPagCollectionItem& a = d.detPag.Items(0);
       const TdetPagCollectionItem& b = d.detPag.Items(1);
       EXPECT_EQ(a.indPag, ipVista);
       EXPECT_EQ(a.tPag, fpCartaoCredito);
       EXPECT_EQ(a.vPag, rtl::Currency::FromRaw(1507500));
       EXPECT_EQ(a.dPag, rtl::EncodeDate(2024, 3, 7));
       EXPECT_EQ(a.tBand, bcMasterCard);
       EXPECT_EQ(a.cAut, "AUT123");
       EXPECT_EQ(b.indPag, ipNenhum);
       EXPECT_EQ(b.tPag, fpPagamentoInstantaneo);
       EXPECT_EQ(b.xPag, "Pix na entrega");
       EXPECT_EQ(b.tBand, bcNaoInformado);
       EXPECT_EQ(b.UFReceb, "RJ");
     }},
    {"110751", teCancConcFinanceira, "verAplic=QV-1.0\nnProtEvento=135240000000011",
     R"("verAplic":"QV-1.0","nProtEvento":"135240000000011")",
     [](const TDetEvento& d) {
       EXPECT_EQ(d.verAplic, "QV-1.0");
       EXPECT_EQ(d.nProtEvento, "135240000000011");
     }},
    {"110001", teCancGenerico,
     "cOrgaoAutor=92\nverAplic=QV-1.0\ntpEventoAut=112120\nnProtEvento=135240000000012",
     R"("cOrgaoAutor":92,"verAplic":"QV-1.0","nProtEvento":"135240000000012",)"
     R"("tpEventoAut":"112120")",
     [](const TDetEvento& d) {
       EXPECT_EQ(d.tpEventoAut, "112120");
       EXPECT_EQ(d.nProtEvento, "135240000000012");
     }},
    {"112110", tePagIntegLibCredPresAdq, kAutor, kAutorJson, ConferirAutor},
    {"112120", teImporALCZFM,
     kAutor + "[gConsumo001]\nnItem=1\nvIBS=1,50\nvCBS=2,25\n"
              "[gControleEstoque001]\nqtde=3,5\nunidade=UN",
     kAutorJson + R"(,"gConsumo":[{"nItem":1,"vIBS":1.5,"vCBS":2.25,)"
                  R"("gControleEstoque":{"qtde":3.5,"unidade":"UN"}}])",
     [](const TDetEvento& d) {
       ConferirAutor(d);
       ASSERT_EQ(d.gConsumoZFM.Count(), 1);
       EXPECT_DOUBLE_EQ(d.gConsumoZFM.Items(0).vCBS, 2.25);
       EXPECT_DOUBLE_EQ(d.gConsumoZFM.Items(0).gControleEstoque.qtde, 3.5);
       EXPECT_EQ(d.gConsumoZFM.Items(0).gControleEstoque.unidade, "UN");
     }},
    {"112130", tePerecPerdaRouboFurtoTranspContratFornec,
     kAutor + "[gPerecimento001]\nnItem=1\nvIBS=1,50\nvCBS=2,25\n"
              "[gControleEstoque001]\nqPerecimento=4\nuPerecimento=KG\nvIBS=0,75\nvCBS=1,10",
     kAutorJson + R"(,"gPerecimento":[{"nItem":1,"vIBS":1.5,"vCBS":2.25,"gControleEstoque":)"
                  R"({"qPerecimento":4,"uPerecimento":"KG","vIBS":0.75,"vCBS":1.1}}])",
     [](const TDetEvento& d) {
       ASSERT_EQ(d.gPerecimentoForn.Count(), 1);
       EXPECT_DOUBLE_EQ(d.gPerecimentoForn.Items(0).gControleEstoque.qPerecimento, 4);
       EXPECT_EQ(d.gPerecimentoForn.Items(0).gControleEstoque.uPerecimento, "KG");
       EXPECT_DOUBLE_EQ(d.gPerecimentoForn.Items(0).gControleEstoque.vCBS, 1.1);
     }},
    {"112140", teFornecNaoRealizPagAntec,
     kAutor + "[gItemNaoFornecido001]\nnItem=1\nvIBS=1,50\nvCBS=2,25\n"
              "[gControleEstoque001]\nqNaoFornecida=6\nuNaoFornecida=CX",
     kAutorJson + R"(,"gItemNaoFornecido":[{"nItem":1,"vIBS":1.5,"vCBS":2.25,)"
                  R"("gControleEstoque":{"qNaoFornecida":6,"uNaoFornecida":"CX"}}])",
     [](const TDetEvento& d) {
       ASSERT_EQ(d.gItemNaoFornecido.Count(), 1);
       EXPECT_DOUBLE_EQ(d.gItemNaoFornecido.Items(0).gControleEstoque.qNaoFornecida, 6);
       EXPECT_EQ(d.gItemNaoFornecido.Items(0).gControleEstoque.uNaoFornecida, "CX");
     }},
    {"211110", teSolicApropCredPres,
     kAutor + "[gCredPresOper001]\nnItem=1\nvBCCredPres=100\ncCredPres=03\n"
              "[gIBSCredPres001]\npCredPres=1,5\nvCredPres=1,5\n"
              "[gCBSCredPres001]\npCredPres=2\nvCredPres=2",
     kAutorJson + R"(,"gCredPresOper":[{"nItem":1,"vBCCredPres":100,"cCredPres":"03",)"
                  R"("gIBSCredPres":{"pCredPres":1.5,"vCredPres":1.5},)"
                  R"("gCBSCredPres":{"pCredPres":2,"vCredPres":2}}])",
     [](const TDetEvento& d) {
       ASSERT_EQ(d.gCredPres.Count(), 1);
       EXPECT_EQ(d.gCredPres.Items(0).cCredPres, cp03);
       EXPECT_DOUBLE_EQ(d.gCredPres.Items(0).vBCCredPres, 100);
       EXPECT_DOUBLE_EQ(d.gCredPres.Items(0).gIBSCredPres.pCredPres, 1.5);
       EXPECT_DOUBLE_EQ(d.gCredPres.Items(0).gCBSCredPres.vCredPres, 2);
     }},
    {"211120", teDestItemConsPessoal,
     kAutor + "[gConsumo001]\nnItem=1\nvIBS=1,50\nvCBS=2,25\n"
              "[gControleEstoque001]\nqConsumo=3,125\nuConsumo=UN\n"
              "[DFeReferenciado001]\nnItem=4\nchaveAcesso=" + kChaveEnvEventoIntercambio,
     kAutorJson + R"(,"gConsumo":[{"nItem":1,"vIBS":1.5,"vCBS":2.25,"gControleEstoque":)"
                  R"({"qConsumo":3.125,"uConsumo":"UN"},"DFeReferenciado":{"nItem":4,)"
                  R"("chaveAcesso":")" + kChaveEnvEventoIntercambio + "\"}}]",
     [](const TDetEvento& d) {
       ASSERT_EQ(d.gConsumo.Count(), 1);
       EXPECT_DOUBLE_EQ(d.gConsumo.Items(0).gControleEstoque.qConsumo, 3.125);
       EXPECT_EQ(d.gConsumo.Items(0).DFeReferenciado.nItem, 4);
       EXPECT_EQ(d.gConsumo.Items(0).DFeReferenciado.chaveAcesso, kChaveEnvEventoIntercambio);
     }},
    {"211124", tePerecPerdaRouboFurtoTranspContratAqu,
     kAutor + "[gPerecimento001]\nnItem=1\nvIBS=1,50\nvCBS=2,25\n"
              "[gControleEstoque001]\nqPerecimento=2,5\nuPerecimento=LT",
     kAutorJson + R"(,"gPerecimento":[{"nItem":1,"vIBS":1.5,"vCBS":2.25,)"
                  R"("gControleEstoque":{"qPerecimento":2.5,"uPerecimento":"LT"}}])",
     [](const TDetEvento& d) {
       ASSERT_EQ(d.gPerecimento.Count(), 1);
       EXPECT_DOUBLE_EQ(d.gPerecimento.Items(0).gControleEstoque.qPerecimento, 2.5);
       EXPECT_EQ(d.gPerecimento.Items(0).gControleEstoque.uPerecimento, "LT");
     }},
    {"211128", teAceiteDebitoApuracaoNotaCredito, kAutor + "indAceitacao=1",
     kAutorJson + R"(,"indAceitacao":"1")",
     [](const TDetEvento& d) { EXPECT_EQ(d.indAceitacao, iaAceite); }},
    {"211130", teImobilizacaoItem,
     kAutor + "[gImobilizacao001]\nnItem=1\nvIBS=1,50\nvCBS=2,25\n"
              "[gControleEstoque001]\nqImobilizado=1\nuImobilizado=UN",
     kAutorJson + R"(,"gImobilizacao":[{"nItem":1,"vIBS":1.5,"vCBS":2.25,)"
                  R"("gControleEstoque":{"qImobilizado":1,"uImobilizado":"UN"}}])",
     [](const TDetEvento& d) {
       ASSERT_EQ(d.gImobilizacao.Count(), 1);
       EXPECT_EQ(d.gImobilizacao.Items(0).gControleEstoque.uImobilizado, "UN");
     }},
    {"211140", teSolicApropCredCombustivel,
     kAutor + "[gConsumoComb001]\nnItem=1\nvIBS=1,50\nvCBS=2,25\n"
              "[gControleEstoque001]\nqComb=40,5\nuComb=LT",
     kAutorJson + R"(,"gConsumoComb":[{"nItem":1,"vIBS":1.5,"vCBS":2.25,)"
                  R"("gControleEstoque":{"qComb":40.5,"uComb":"LT"}}])",
     [](const TDetEvento& d) {
       ASSERT_EQ(d.gConsumoComb.Count(), 1);
       EXPECT_DOUBLE_EQ(d.gConsumoComb.Items(0).gControleEstoque.qComb, 40.5);
     }},
    {"211150", teSolicApropCredBensServicos,
     kAutor + "[gCredito001]\nnItem=1\nvCredIBS=5,50\nvCredCBS=6,60",
     kAutorJson + R"(,"gCredito":[{"nItem":1,"vCredIBS":5.5,"vCredCBS":6.6}])",
     [](const TDetEvento& d) {
       ASSERT_EQ(d.gCredito.Count(), 1);
       EXPECT_DOUBLE_EQ(d.gCredito.Items(0).vCredIBS, 5.5);
       EXPECT_DOUBLE_EQ(d.gCredito.Items(0).vCredCBS, 6.6);
     }},
    {"212110", teManifPedTransfCredIBSSucessao,
     "cOrgaoAutor=35\ntpAutor=8\nverAplic=QV-1.0\nindAceitacao=1",
     R"("cOrgaoAutor":35,"tpAutor":"8","verAplic":"QV-1.0","indAceitacao":"1")",
     [](const TDetEvento& d) {
       EXPECT_EQ(d.tpAutor, taEmpresaSucessora);
       EXPECT_EQ(d.indAceitacao, iaAceite);
     }},
    {"212120", teManifPedTransfCredCBSSucessao,
     "cOrgaoAutor=35\ntpAutor=8\nverAplic=QV-1.0\nindAceitacao=0",
     R"("cOrgaoAutor":35,"tpAutor":"8","verAplic":"QV-1.0","indAceitacao":"0")",
     [](const TDetEvento& d) { EXPECT_EQ(d.indAceitacao, iaNaoAceite); }},
    {"112150", teAtualizacaoDataPrevisaoEntrega, kAutor + "dPrevEntrega=10/03/2024",
     kAutorJson + R"(,"dPrevEntrega":"2024-03-10")",
     [](const TDetEvento& d) { EXPECT_EQ(d.dPrevEntrega, rtl::EncodeDate(2024, 3, 10)); }},
};

TEST(EventoNFeIntercambio, CadaTipoPorIniEJsonAteOXml) {
  TTimeZoneConf tz;
  tz.SetModoDeteccao(tzPCN);
  const auto conferir = [](const TCasoEnvEventoIntercambio& c, const TEventoNFe& lote, const char* origem) {
    SCOPED_TRACE(origem);
    ASSERT_EQ(lote.Evento().Count(), 1);
    const TInfEvento& e = lote.Evento().Items(0).InfEvento;
    EXPECT_EQ(e.tpEvento, c.tipo);
    EXPECT_EQ(e.chNFe, kChaveEnvEventoIntercambio);
    EXPECT_EQ(e.cOrgao(), 35);
    EXPECT_EQ(e.CNPJ, "11222333000181");
    EXPECT_EQ(e.dhEvento, rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
    EXPECT_EQ(e.nSeqEvento, 1);
    c.conferir(e.detEvento);
  };
  for (const TCasoEnvEventoIntercambio& c : kCasosEnvEventoIntercambio) {
    SCOPED_TRACE(c.codigo);
    TEventoNFe ini, json, volta;
    ini.SetTimeZoneConf(tz);
    json.SetTimeZoneConf(tz);
    ASSERT_TRUE(ini.LerFromIni(IniEnvEventoIntercambio(c)));
    ASSERT_TRUE(json.LerFromJSON(JsonEnvEventoIntercambio(c)));
    EXPECT_EQ(ini.idLote(), 42);
    EXPECT_EQ(json.idLote(), 42);
    conferir(c, ini, "INI");
    conferir(c, json, "JSON");

    ini.GerarXml();
    json.GerarXml();
    EXPECT_EQ(ini.ListaDeAlertas().Text(), "");
    EXPECT_EQ(ini.XmlEnvio(), json.XmlEnvio());
    ASSERT_TRUE(volta.LerXMLFromString(ini.XmlEnvio()));
    conferir(c, volta, "XML");
  }
}

}  // namespace
