#include "fiscal/nfe/model/conversao_nfe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace nfe {
namespace {

// One enumeration's texts by ordinal, as the layout and the printed forms define them; where
// it has a reader, each text reads back as its ordinal with the flag set.
struct Familia {
  const char* nome;
  std::function<std::string(int)> escrever;
  std::function<int(bool&, const std::string&)> ler;  // empty: no reader, or not symmetric
  std::vector<std::string> textos;
  std::string foraDaLista;  // the text of the ordinal after the last member
};

template <class E>
Familia Par(const char* nome, std::string (*escrever)(E), E (*ler)(bool&, const std::string&),
            std::vector<std::string> textos) {
  return {nome, [escrever](int i) { return escrever(static_cast<E>(i)); },
          [ler](bool& ok, const std::string& s) { return static_cast<int>(ler(ok, s)); },
          std::move(textos), {}};
}

template <class E>
Familia Exato(const char* nome, std::string (*escrever)(E), E (*ler)(const std::string&),
              std::vector<std::string> textos) {
  return {nome, [escrever](int i) { return escrever(static_cast<E>(i)); },
          [ler](bool& ok, const std::string& s) {
            ok = true;
            return static_cast<int>(ler(s));
          },
          std::move(textos), {}};
}

template <class E>
Familia Escrita(const char* nome, std::function<std::string(E)> escrever,
                std::vector<std::string> textos, std::string foraDaLista = {}) {
  return {nome, [escrever](int i) { return escrever(static_cast<E>(i)); }, {},
          std::move(textos), std::move(foraDaLista)};
}

TEST(ConversaoNFe, TextoDeCadaMembroELeituraDeVolta) {
  const Familia familias[] = {
      Par("ModeloDF", ModeloDFToStr, StrToModeloDF, {"55", "65"}),
      Par("FinalidadeNFe", FinalidadeNFeToStr, StrToFinalidadeNFe, {"1", "2", "3", "4", "5", "6"}),
      Par("DestinoOperacao", DestinoOperacaoToStr, StrToDestinoOperacao, {"1", "2", "3"}),
      Par("ConsumidorFinal", ConsumidorFinalToStr, StrToConsumidorFinal, {"0", "1"}),
      Par("PresencaComprador", PresencaCompradorToStr, StrToPresencaComprador,
          {"0", "1", "2", "3", "4", "5", "9"}),
      Par("IndIntermed", IndIntermedToStr, StrToIndIntermed, {"", "0", "1"}),
      Exato("TpNFCredito", TpNFCreditoToStr, StrToTpNFCredito,
            {"", "01", "02", "03", "04", "05", "06"}),
      Par("CRT", CRTToStr, StrToCRT, {"1", "2", "3", "4"}),
      Par("ECFModRef", ECFModRefToStr, StrToECFModRef, {"", "2B", "2C", "2D"}),
      Par("IndicadorProcesso", IndicadorProcessoToStr, StrToIndicadorProcesso,
          {"0", "1", "2", "3", "4", "9"}),
      Par("TpAto", TpAtoToStr, StrToTpAto, {"", "08", "10", "12", "14", "15"}),
      Par("DeterminacaoBaseIcms", DeterminacaoBaseIcmsToStr, StrToDeterminacaoBaseIcms,
          {"0", "1", "2", "3", ""}),
      Par("DeterminacaoBaseIcmsST", DeterminacaoBaseIcmsSTToStr, StrToDeterminacaoBaseIcmsST,
          {"0", "1", "2", "3", "4", "5", "6"}),
      Par("MotivoDesoneracaoICMS", MotivoDesoneracaoICMSToStr, StrToMotivoDesoneracaoICMS,
          {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "90"}),
      Par("MotRedAdRem", MotRedAdRemToStr, StrToMotRedAdRem, {"1", "9"}),
      Par("CstIpi", CstIpiToStr, StrToCstIpi,
          {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"}),
      Par("ISSQNcSitTrib", ISSQNcSitTribToStr, StrToISSQNcSitTrib, {"", "N", "R", "S", "I"}),
      Par("IndISS", IndISSToStr, StrToIndISS, {"1", "2", "3", "4", "5", "6", "7"}),
      Par("IndSomaPISST", IndSomaPISSTToStr, StrToIndSomaPISST, {"", "0", "1"}),
      Par("IndSomaCOFINSST", IndSomaCOFINSSTToStr, StrToIndSomaCOFINSST, {"", "0", "1"}),
      Par("IndicadorPagamento", IndicadorPagamentoToStr, StrToIndicadorPagamento,
          {"0", "1", "2", ""}),
      Exato("IndicadorPagamentoEx", IndicadorPagamentoToStrEx, StrToIndicadorPagamentoEx,
            {"0", "1", "2", ""}),
      Par("FormaPagamento", FormaPagamentoToStr, StrToFormaPagamento,
          {"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15", "16",
           "17", "18", "19", "90", "98", "99", "20", "21", "22", "91", "23", "24"}),
      Par("BandeiraCartao", BandeiraCartaoToStr, StrToBandeiraCartao,
          {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14",
           "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "99"}),
      Par("ModalidadeFrete", ModalidadeFreteToStr, StrToModalidadeFrete,
          {"0", "1", "2", "3", "4", "9"}),
      Par("IndicadorTotal", IndicadorTotalToStr, StrToIndicadorTotal, {"1", "0"}),
      Par("IndEscala", IndEscalaToStr, StrToIndEscala, {"S", "N", ""}),
      Par("TipoViaTransp", TipoViaTranspToStr, StrToTipoViaTransp,
          {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}),
      Par("TipoIntermedio", TipoIntermedioToStr, StrToTipoIntermedio, {"1", "2", "3"}),
      Par("TipoOperacao", TipoOperacaoToStr, StrToTipoOperacao, {"1", "2", "3", "0"}),
      Par("CondicaoVeiculo", CondicaoVeiculoToStr, StrToCondicaoVeiculo, {"1", "2", "3"}),
      Par("TipoArma", TipoArmaToStr, StrToTipoArma, {"0", "1"}),
      Par("IndImport", IndImportToStr, StrToIndImport, {"0", "1"}),
      Exato("TpGuia", TpGuiaToStr, StrToTpGuia, {"", "1", "2", "3", "4", "5", "6", "7"}),
      Par("TipoAutor", TipoAutorToStr, StrToTipoAutor, {"1", "2", "3", "5", "6", "9", "8"}),
      Par("IndOperacao", IndOperacaoToStr, StrToIndOperacao, {"1", "2", "3"}),
      Par("Autorizacao", AutorizacaoToStr, StrToAutorizacao, {"0", "1", ""}),
      Par("TpMotivo", TpMotivoToStr, StrToTpMotivo, {"1", "2", "3", "4"}),
      Escrita<TpcnVersaoDF>("VersaoDF", VersaoDFToStr, {"2.00", "3.00", "3.10", "4.00"}),
      Escrita<TpcnVersaoQrCode>("VersaoQrCode", VersaoQrCodeToStr, {"0", "1", "2", "3"}),
      // The services INI keys; the three URL layouts have none.
      Escrita<TLayOut>("LayOutToServico", LayOutToServico,
                       {"NfeRecepcao", "NfeRetRecepcao", "NfeCancelamento", "NfeInutilizacao",
                        "NfeConsultaProtocolo", "NfeStatusServico", "NfeConsultaCadastro",
                        "RecepcaoEvento", "RecepcaoEvento", "RecepcaoEvento", "NfeConsultaDest",
                        "NfeDownloadNF", "NfeAutorizacao", "NfeRetAutorizacao",
                        "AdministrarCSCNFCe", "NFeDistribuicaoDFe", "EventoEPEC", "", "", ""}),
      // The schema file base name of each layout's request.
      Escrita<TLayOut>("LayOutToSchema", [](TLayOut v) { return SchemaNFeToStr(LayOutToSchema(v)); },
                       {"Nfe", "consReciNFe", "cancNFe", "InutNFe", "consSitNFe", "consStatServ",
                        "consCad", "envEvento", "envEvento", "envEvento", "consNFeDest",
                        "downloadNFe", "Nfe", "retEnviNFe", "admCscNFCe", "distDFeInt",
                        "eventoEPEC", "Erro", "Erro", "Erro"},
                       "Erro"),
      Escrita<TSchemaNFe>("SchemaEventoToStr", SchemaEventoToStr,
                          {"", "", "e110111", "", "e110110", "", "", "e110140",
                           // schconsReciNFe to scheventoEPEC
                           "", "", "", "", "", "", "", "", "", "", "",
                           "e110112", "e111500", "e111501", "e111502", "e111503", "e210200",
                           "e210210", "e210220", "e210240", "e110130", "e110131", "e110150",
                           "e110192", "e110193", "e110750", "e110751", "e110001",
                           // tax-reform events
                           "e112110", "e112120", "e112130", "e112140", "e211110", "e211120",
                           "e211124", "e211128", "e211130", "e211140", "e211150", "e212110",
                           "e212120", "e112150"}),
  };
  for (const Familia& f : familias) {
    SCOPED_TRACE(f.nome);
    for (std::size_t i = 0; i < f.textos.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(f.escrever(static_cast<int>(i)), f.textos[i]);
      if (!f.ler) continue;
      bool ok = false;
      EXPECT_EQ(f.ler(ok, f.textos[i]), static_cast<int>(i));
      EXPECT_TRUE(ok);
    }
    // One past the last member is no member.
    EXPECT_EQ(f.escrever(static_cast<int>(f.textos.size())), f.foraDaLista);
  }
}

TEST(ConversaoNFe, LeituraIgnoraCaixaNaoAparaEDaOPrimeiroDaListaQuandoNaoAcha) {
  struct Caso {
    const char* nome;
    std::function<int(bool&)> ler;
    int esperado;
    bool ok;
  };
  auto ler = [](auto f, const char* s) {
    return [f, s](bool& ok) { return static_cast<int>(f(ok, s)); };
  };
  const Caso casos[] = {
      {"ModeloDF 57", ler(StrToModeloDF, "57"), moNFe, false},
      {"FinalidadeNFe empty", ler(StrToFinalidadeNFe, ""), fnNormal, false},
      {"IndIntermed empty", ler(StrToIndIntermed, ""), iiSemOperacao, true},
      {"CRT empty: the normal regime", ler(StrToCRT, ""), crtRegimeNormal, true},
      {"CRT 5: the first entry", ler(StrToCRT, "5"), crtRegimeNormal, false},
      {"ECFModRef 2c", ler(StrToECFModRef, "2c"), ECFModRef2C, true},
      {"ECFModRef blank 2C", ler(StrToECFModRef, " 2C"), ECFModRefVazio, false},
      {"TpAto 8", ler(StrToTpAto, "8"), taNenhum, false},
      {"DeterminacaoBaseIcms empty", ler(StrToDeterminacaoBaseIcms, ""), dbiNenhum, true},
      {"DeterminacaoBaseIcmsST empty", ler(StrToDeterminacaoBaseIcmsST, ""), 255, true},
      {"DeterminacaoBaseIcmsST 7", ler(StrToDeterminacaoBaseIcmsST, "7"), dbisPrecoTabelado, false},
      {"MotivoDesoneracaoICMS empty", ler(StrToMotivoDesoneracaoICMS, ""), 255, true},
      {"MotivoDesoneracaoICMS 13", ler(StrToMotivoDesoneracaoICMS, "13"), mdiTaxi, false},
      {"CstIpi 5", ler(StrToCstIpi, "5"), ipi00, false},
      {"ISSQNcSitTrib r", ler(StrToISSQNcSitTrib, "r"), ISSQNcSitTribRETIDA, true},
      {"ISSQNcSitTrib X", ler(StrToISSQNcSitTrib, "X"), ISSQNcSitTribVazio, false},
      {"IndISS 0", ler(StrToIndISS, "0"), iiExigivel, false},
      {"IndicadorPagamento 3", ler(StrToIndicadorPagamento, "3"), ipVista, false},
      {"FormaPagamento 6", ler(StrToFormaPagamento, "6"), fpDinheiro, false},
      {"BandeiraCartao empty", ler(StrToBandeiraCartao, ""), 255, true},
      {"BandeiraCartao 28", ler(StrToBandeiraCartao, "28"), bcVisa, false},
      {"IndicadorTotal 2: the first entry", ler(StrToIndicadorTotal, "2"), itNaoSomaTotalNFe, false},
      {"IndEscala n", ler(StrToIndEscala, "n"), ieNaoRelevante, true},
      {"TipoViaTransp 1 blank", ler(StrToTipoViaTransp, "1 "), tvMaritima, false},
      {"TipoAutor 4", ler(StrToTipoAutor, "4"), taEmpresaEmitente, false},
      {"TpMotivo 0", ler(StrToTpMotivo, "0"), tmNaoEncontrado, false},
      {"ServicoToLayOut RecepcaoEvento: the last", ler(ServicoToLayOut, "RecepcaoEvento"),
       LayNFeEventoAN, true},
      {"ServicoToLayOut RECEPCAOEVENTO", ler(ServicoToLayOut, "RECEPCAOEVENTO"), LayNFeEventoAN, true},
      {"ServicoToLayOut recepcaoevento", ler(ServicoToLayOut, "recepcaoevento"), LayNFeEventoAN, true},
      {"ServicoToLayOut nfeautorizacao", ler(ServicoToLayOut, "nfeautorizacao"), LayNfeAutorizacao, true},
      {"ServicoToLayOut NfeConsulta", ler(ServicoToLayOut, "NfeConsulta"), LayNfeRecepcao, false},
      {"ServicoToLayOut empty", ler(ServicoToLayOut, ""), LayNfeRecepcao, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    bool ok = !c.ok;
    EXPECT_EQ(c.ler(ok), c.esperado);
    EXPECT_EQ(ok, c.ok);
  }
}

TEST(ConversaoNFe, NaoInformadoEhOOrdinal255ComTextoVazio) {
  EXPECT_EQ(static_cast<int>(dbisNaoInformado), 255);
  EXPECT_EQ(static_cast<int>(mdiNaoInformado), 255);
  EXPECT_EQ(static_cast<int>(bcNaoInformado), 255);
  EXPECT_EQ(DeterminacaoBaseIcmsSTToStr(static_cast<TpcnDeterminacaoBaseIcmsST>(255)), "");
  EXPECT_EQ(MotivoDesoneracaoICMSToStr(static_cast<TpcnMotivoDesoneracaoICMS>(255)), "");
  EXPECT_EQ(BandeiraCartaoToStr(static_cast<TpcnBandeiraCartao>(255)), "");
  EXPECT_EQ(BandeiraCartaoToDescricao(static_cast<TpcnBandeiraCartao>(255)), "");
}

TEST(ConversaoNFe, ParExatoRecusaTextoForaDaLista) {
  struct Caso {
    const char* nome;
    std::function<void()> ler;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"TpNFCredito 1", [] { StrToTpNFCredito("1"); },
       "Valor string inválido para TtpNFCredito: 1"},
      {"TpNFCredito with a blank", [] { StrToTpNFCredito("01 "); },
       "Valor string inválido para TtpNFCredito: 01 "},
      {"IndicadorPagamentoEx 3", [] { StrToIndicadorPagamentoEx("3"); },
       "Valor string inválido para TpcnIndicadorPagamento: 3"},
      {"IndicadorPagamentoEx blank 0", [] { StrToIndicadorPagamentoEx(" 0"); },
       "Valor string inválido para TpcnIndicadorPagamento:  0"},
      {"TpGuia 8", [] { StrToTpGuia("8"); }, "Valor string inválido para TtpGuia: 8"},
      {"TpGuia 07", [] { StrToTpGuia("07"); }, "Valor string inválido para TtpGuia: 07"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    try {
      c.ler();
      ADD_FAILURE() << "no exception";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message, c.mensagem);
    }
  }
}

TEST(ConversaoNFe, DescricoesImpressas) {
  const Familia familias[] = {
      Escrita<TpcnIndicadorProcesso>(
          "IndicadorProcesso", IndicadorProcessoToDescricao,
          {"SEFAZ", "JUSTIÇA FEDERAL", "JUSTIÇA ESTADUAL", "SECEX / RFB", "CONFAZ", "OUTROS"}),
      Escrita<TpcnFormaPagamento>(
          "FormaPagamento", [](TpcnFormaPagamento v) { return FormaPagamentoToDescricao(v, ""); },
          {"Dinheiro", "Cheque", "Cartão de Crédito", "Cartão de Débito",
           "Cartão da Loja (Private Label)", "Vale Alimentação", "Vale Refeição",
           "Vale Presente", "Vale Combustível", "Duplicata Mercantil", "Boleto Bancário",
           "Deposito Bancário", "PIX - Dinâmico", "Transferência Bancária",
           "Programa Fidelidade", "Sem Pagamento", "Regime Especial NFF", "Outro",
           "PIX - Estático", "Crédito em Loja", "Falha de hardware do sistema emissor",
           "Pagamento Posterior", "PIX - Automatico", "TEF - Book Transfer"}),
      Escrita<TpcnBandeiraCartao>(
          "BandeiraCartao", BandeiraCartaoToDescricao,
          {"Visa", "MasterCard", "AmericanExpress", "Sorocred", "Diners Club", "Elo",
           "Hipercard", "Aura", "Cabal", "Alelo", "BanesCard", "CalCard", "Credz", "Discover",
           "GoodCard", "GreenCard", "Hiper", "JcB", "Mais", "MaxVan", "Policard",
           "RedeCompras", "Sodexo", "ValeCard", "Verocheque", "VR", "Ticket", "Outros"}),
      Escrita<TpcnModalidadeFrete>(
          "ModalidadeFrete ve200",
          [](TpcnModalidadeFrete v) { return ModalidadeFreteToDescricao(v, ve200); },
          {"0 - EMITENTE", "1 - DEST/REM", "2 - TERCEIROS", "3 - PROP/REMT", "4 - PROP/DEST",
           "9 - SEM FRETE"}),
      Escrita<TpcnModalidadeFrete>(
          "ModalidadeFrete ve310",
          [](TpcnModalidadeFrete v) { return ModalidadeFreteToDescricao(v, ve310); },
          {"0 - EMITENTE", "1 - DEST/REM", "2 - TERCEIROS", "3 - PROP/REMT", "4 - PROP/DEST",
           "9 - SEM FRETE"}),
      Escrita<TpcnModalidadeFrete>(
          "ModalidadeFrete ve400",
          [](TpcnModalidadeFrete v) { return ModalidadeFreteToDescricao(v, ve400); },
          {"0 - REMETENTE", "1 - DESTINATARIO", "2 - TERCEIROS", "3 - PROP/REMT",
           "4 - PROP/DEST", "9 - SEM FRETE"}),
      Escrita<TpcnCondicaoVeiculo>("VeicCondicao", VeicCondicaoToDescricao,
                                   {"1-ACABADO", "2-INACABADO", "3-SEMI-ACABADO"}),
      Escrita<TpcnTipoOperacao>("VeicTipoOperacao", VeicTipoOperacaoToDescricao,
                                {"1-VENDA CONCESSIONÁRIA", "2-FAT. DIRETO CONS. FINAL",
                                 "3-VENDA DIRETA", "0-OUTROS"}),
      Escrita<TpcnTipoArma>("TipoArma", TipoArmaToDescricao, {"0-USO PERMITIDO", "1-USO RESTRITO"}),
  };
  for (const Familia& f : familias) {
    SCOPED_TRACE(f.nome);
    for (std::size_t i = 0; i < f.textos.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(f.escrever(static_cast<int>(i)), f.textos[i]);
    }
    EXPECT_EQ(f.escrever(static_cast<int>(f.textos.size())), f.foraDaLista);
  }

  struct Caso {
    const char* nome;
    std::string texto, esperado;
  };
  const Caso casos[] = {
      {"fpOutro with xPag", FormaPagamentoToDescricao(fpOutro, " Pix  do cliente"),
       " Pix  do cliente"},
      {"fpDinheiro with xPag", FormaPagamentoToDescricao(fpDinheiro, "Espécie"), "Dinheiro"},
      {"frete outside the versions",
       ModalidadeFreteToDescricao(mfSemFrete, static_cast<TpcnVersaoDF>(4)), ""},
      {"restrição 0", VeicRestricaoToDescricao(0), "0-NÃO HÁ"},
      {"restrição 1", VeicRestricaoToDescricao(1), "1-ALIENAÇÃO FIDUCIÁRIA"},
      {"restrição 2", VeicRestricaoToDescricao(2), "2-RESERVA DE DOMICÍLIO"},
      {"restrição 3", VeicRestricaoToDescricao(3), "3-RESERVA DE DOMÍNIO"},
      {"restrição 4", VeicRestricaoToDescricao(4), "4-PENHOR DE VEÍCULOS"},
      {"restrição 5", VeicRestricaoToDescricao(5), "5NÃO DEFINIDO"},
      {"restrição 9", VeicRestricaoToDescricao(9), "9-OUTRAS"},
      {"cor 3", VeicCorDENATRANToDescricao("3"), "03-BEGE"},
      {"cor 03", VeicCorDENATRANToDescricao("03"), "03-BEGE"},
      {"cor 7", VeicCorDENATRANToDescricao("7"), "07-GRENÁ"},
      {"cor 16", VeicCorDENATRANToDescricao("16"), "16-FANTASIA"},
      {"cor 17", VeicCorDENATRANToDescricao("17"), "17NÃO DEFINIDA"},
      {"cor azul: no number", VeicCorDENATRANToDescricao("azul"), "azulNÃO DEFINIDA"},
      {"cor empty", VeicCorDENATRANToDescricao(""), "NÃO DEFINIDA"},
      {"VIN R", VeicVINToDescricao("R"), "R-REMARCADO"},
      {"VIN N", VeicVINToDescricao("N"), "N-NORMAL"},
      {"VIN r: case counts", VeicVINToDescricao("r"), "NÃO DEFINIDA"},
      {"espécie 0", VeicEspecieToDescricao(0), "0NÃO DEFINIDA"},
      {"espécie 5", VeicEspecieToDescricao(5), "05-TRAÇÃO"},
      {"espécie 7", VeicEspecieToDescricao(7), "07-COLEÇÃO"},
      {"espécie 8", VeicEspecieToDescricao(8), "8NÃO DEFINIDA"},
      {"tipo 6", VeicTipoToDescricao(6), "06-AUTOMÓVEL"},
      {"tipo 16", VeicTipoToDescricao(16), "16-CARRO DE MÃO"},
      {"tipo 26", VeicTipoToDescricao(26), "26-MOTOR-CASA"},
      {"tipo 27", VeicTipoToDescricao(27), "27NÃO DEFINIDO"},
      {"combustível 1", VeicCombustivelToDescricao("1"), "01-ÁLCOOL"},
      {"combustível 10", VeicCombustivelToDescricao("10"), "10-DIESEL / GNC"},
      {"combustível 18", VeicCombustivelToDescricao("18"), "18-GASOLINA/ELÉTRICO"},
      {"combustível 27", VeicCombustivelToDescricao("27"), "27-ETANOL/ELÉTRICO"},
      {"combustível 28", VeicCombustivelToDescricao("28"), "28NÃO DEFINIDO"},
      {"combustível empty", VeicCombustivelToDescricao(""), "NÃO DEFINIDO"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(c.texto, c.esperado);
  }
}

TEST(ConversaoNFe, VersoesDoLayoutEDoQrCode) {
  struct Caso {
    double numero;
    TpcnVersaoDF esperado;
  };
  const Caso casos[] = {
      {-1, ve200}, {0, ve200}, {1.5, ve200}, {2, ve200}, {2.99, ve200}, {3, ve300},
      {3.09, ve300}, {std::nextafter(3.1, 0.0), ve300}, {3.1, ve310}, {3.99, ve310},
      {4, ve400}, {4.5, ve400},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    bool ok = false;
    EXPECT_EQ(DblToVersaoDF(ok, c.numero), c.esperado);
    EXPECT_TRUE(ok);
  }
  EXPECT_EQ(VersaoDFToDbl(ve200), 2.0);
  EXPECT_EQ(VersaoDFToDbl(ve300), 3.0);
  EXPECT_EQ(VersaoDFToDbl(ve310), 3.1);
  EXPECT_EQ(VersaoDFToDbl(ve400), 4.0);
  EXPECT_EQ(VersaoDFToDbl(static_cast<TpcnVersaoDF>(4)), 0.0);
  EXPECT_EQ(VersaoQrCodeToDbl(veqr000), 0.0);
  EXPECT_EQ(VersaoQrCodeToDbl(veqr300), 3.0);
  EXPECT_EQ(VersaoQrCodeToDbl(static_cast<TpcnVersaoQrCode>(4)), 0.0);
}

TEST(ConversaoNFe, NomesEPrefixos) {
  EXPECT_EQ(ModeloDFToPrefixo(moNFe), "NFe");
  EXPECT_EQ(ModeloDFToPrefixo(moNFCe), "NFCe");
  EXPECT_EQ(ModeloDFToPrefixo(static_cast<TpcnModeloDF>(2)), "NFe");
  EXPECT_EQ(SchemaNFeToStr(schErro), "Erro");
  EXPECT_EQ(SchemaNFeToStr(schdistDFeInt), "distDFeInt");
  EXPECT_EQ(SchemaNFeToStr(schEnvEventoCancNFe), "EnvEventoCancNFe");
  EXPECT_EQ(SchemaNFeToStr(schPerecPerdaRouboFurtoTranspContratFornec),
            "PerecPerdaRouboFurtoTranspContratFornec");
  EXPECT_EQ(SchemaNFeToStr(schAtualizacaoDataPrevisaoEntrega), "AtualizacaoDataPrevisaoEntrega");
  EXPECT_EQ(static_cast<int>(schAtualizacaoDataPrevisaoEntrega), 49);  // 50 schemas
}

// The core's shared codes reach the NF-e through this header.
TEST(ConversaoNFe, CodigosDoNucleo) {
  EXPECT_EQ(dfe::CSTIcmsToStr(dfe::cstPart10), "10");
  EXPECT_EQ(dfe::StrToCSTIcms("10part"), dfe::cstPart10);
  EXPECT_EQ(dfe::StrToCSTIcms("10"), dfe::cst10);
  EXPECT_EQ(dfe::TpNFDebitoToStr(dfe::tdNenhum), "");
}

}  // namespace
}  // namespace nfe
