#include "fiscal/cte/conversao_cte.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace cte {
namespace {

// Every member of a table pair written and read back: the code of each member reads as that
// member with ok true, and the list of codes is the one of the layout.
template <class E>
void IdaEVoltaConversao(const char* nome, E ultimo, std::string (*paraTexto)(E),
               E (*deTexto)(bool&, const std::string&), const std::vector<std::string>& codigos) {
  SCOPED_TRACE(nome);
  ASSERT_EQ(codigos.size(), static_cast<std::size_t>(ultimo) + 1);
  for (int i = 0; i <= static_cast<int>(ultimo); ++i) {
    const E membro = static_cast<E>(i);
    EXPECT_EQ(paraTexto(membro), codigos[static_cast<std::size_t>(i)]) << "membro " << i;
    bool ok = false;
    EXPECT_EQ(deTexto(ok, codigos[static_cast<std::size_t>(i)]), membro) << "membro " << i;
    EXPECT_TRUE(ok);
  }
  EXPECT_EQ(paraTexto(static_cast<E>(static_cast<int>(ultimo) + 1)), "");
  bool ok = true;
  EXPECT_EQ(deTexto(ok, "??"), static_cast<E>(0));
  EXPECT_FALSE(ok);
}

TEST(ConversaoCTe, CodigosDeCadaEnumeracaoNosDoisSentidos) {
  IdaEVoltaConversao("TpcteFormaPagamento", fpOutros, ForPagToStr, StrToForPag, {"0", "1", "2"});
  IdaEVoltaConversao("TpcteTipoCTe", tcSubstCTeSimpl, TpCTeToStr, StrToTpCTe,
            {"0", "1", "2", "3", "4", "5", "6"});
  IdaEVoltaConversao("TpcteTipoServico", tsGTV, TpServicoToStr, StrToTpServico,
            {"0", "1", "2", "3", "4", "6", "7", "8", "9"});
  IdaEVoltaConversao("TpcteRetira", rtNao, TpRetiraToStr, StrToTpRetira, {"0", "1"});
  IdaEVoltaConversao("TpcteTomador", tmOutros, TpTomadorToStr, StrToTpTomador,
            {"0", "1", "2", "3", "4"});
  IdaEVoltaConversao("TpcteLotacao", ltSim, TpLotacaoToStr, StrToTpLotacao, {"0", "1"});
  IdaEVoltaConversao("TpcteDirecao", drOeste, TpDirecaoToStr, StrToTpDirecao, {"N", "L", "S", "O"});
  IdaEVoltaConversao("TpcteTipoTrafego", ttRodoviario, TpTrafegoToStr, StrToTpTrafego,
            {"0", "1", "2", "3"});
  IdaEVoltaConversao("TpcteTipoDataPeriodo", tdNaoInformado, TpDataPeriodoToStr, StrToTpDataPeriodo,
            {"0", "1", "2", "3", "4", "-1"});
  IdaEVoltaConversao("TpcteTipoHorarioIntervalo", thNaoInformado, TpHorarioIntervaloToStr,
            StrToTpHorarioIntervalo, {"0", "1", "2", "3", "4", "-1"});
  IdaEVoltaConversao("TpcteTipoDocumento", tdOutros, TpDocumentoToStr, StrToTpDocumento,
            {"00", "10", "59", "65", "99"});
  IdaEVoltaConversao("TpcteTipoDocumentoAnterior", daOutros, TpDocumentoAnteriorToStr,
            StrToTpDocumentoAnterior,
            {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13",
             "99"});
  IdaEVoltaConversao("TpcteTipoPropriedade", tpTerceiro, TpPropriedadeToStr, StrToTpPropriedade,
            {"P", "T"});
  IdaEVoltaConversao("TpcteTrafegoMutuo", tmDestino, TpTrafegoMutuoToStr, StrToTpTrafegoMutuo,
            {"1", "2"});
  IdaEVoltaConversao("TpcnindNegociavel", inNegociavel, IndNegociavelToStr, StrToIndNegociavel,
            {"0", "1"});
  IdaEVoltaConversao("TpcteTipoVeiculo", tvReboque, TpVeiculoToStr, StrToTpVeiculo, {"0", "1"});
  IdaEVoltaConversao("TpcteRspSeg", rsTomadorServico, RspSegToStr, StrToRspSeg,
            {"0", "1", "2", "3", "4", "5"});
  IdaEVoltaConversao("TEspecie", teOutros, EspecieToStr, StrToEspecie, {"1", "2", "3", "4"});
  IdaEVoltaConversao("TpInfManu", imOUTRO, InfManuToStr, StrToInfManu,
            {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14",
             "15", "99"});
  IdaEVoltaConversao("TpUniMed", umUnidades, UniMedToStr, StrToUniMed, {"1", "2", "3", "4", "5"});
  IdaEVoltaConversao("TtpFretamento", tpContinuo, TpFretamentoToStr, StrToTpFretamento, {"", "1", "2"});
  IdaEVoltaConversao("TtpComp", tcOutros, TpCompToStr, StrToTpComp, {"1", "2", "3", "4", "5", "6"});
  IdaEVoltaConversao("TtpNumerario", tnEstrangeiro, TpNumerarioToStr, StrToTpNumerario, {"1", "2"});
  IdaEVoltaConversao("TCRT", crtSimplesNacionalMEI, CRTCTeToStr, StrToCRTCTe, {"", "1", "2", "3", "4"});
  IdaEVoltaConversao("TtpMotivo", tmOutro, TpMotivoCTeToStr, StrToTpMotivoCTe, {"1", "2", "3", "4"});
  IdaEVoltaConversao("TtpPrest", tpParcial, TpPrestToStr, StrToTpPrest, {"1", "2"});
  IdaEVoltaConversao("TVersaoCTe", ve400, VersaoCTeToStr, StrToVersaoCTe, {"2.00", "3.00", "4.00"});
}

TEST(ConversaoCTe, CasosDasTabelas) {
  bool ok = true;
  EXPECT_EQ(StrToTpServico(ok, "5"), tsNormal);  // no member has "5"
  EXPECT_FALSE(ok);
  EXPECT_EQ(TpServicoToStr(tsTranspPessoas), "6");
  EXPECT_EQ(StrToTpDirecao(ok, "n"), drNorte);  // case is ignored
  EXPECT_TRUE(ok);
  ok = false;
  EXPECT_EQ(StrToCRTCTe(ok, ""), crtNenhum);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToTpRetira(ok, " 0"), rtSim);  // no trimming
  EXPECT_FALSE(ok);

  // The air modal's handling codes: the layout's two digits, and the one digit of older files.
  EXPECT_EQ(InfManuToStr(imSAC), "03");
  EXPECT_EQ(InfManuToStr(imPI967), "12");
  EXPECT_EQ(StrToInfManu(ok, "12"), imPI967);
  EXPECT_TRUE(ok);
  ok = false;
  EXPECT_EQ(StrToInfManu(ok, "3"), imSAC);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToInfManu(ok, "10"), imPI965);
  EXPECT_EQ(StrToInfManu(ok, "0"), imCEEAV);
  EXPECT_FALSE(ok);

  EXPECT_EQ(ForPagToDescricao(fpAPagar), "A PAGAR");
  EXPECT_EQ(TipoCTeToDescricao(tcAnulacao), "ANULAÇÃO");
  EXPECT_EQ(TipoCTeToDescricao(tcSubstCTeSimpl), "CTe Simplificado Substituto");
  EXPECT_EQ(TipoServicoToDescricao(tsIntermediario), "REDESP. INTERMEDIÁRIO");
  EXPECT_EQ(TomadorToDescricao(tmDestinatario), "DESTINATARIO");
  EXPECT_EQ(RspSegToDescricao(rsTomadorServico), "TOMADOR SERVICO");
  EXPECT_EQ(TpMotivoCTeToDescricao(tmNaoEncontrado), "Não Encontrado");
}

TEST(ConversaoCTe, TabelasExatasLevantamErro) {
  bool ok = false;
  EXPECT_EQ(StrToClassDuto(ok, "1"), tcdGasoduto);
  EXPECT_FALSE(ok);  // taken and left as it is
  EXPECT_EQ(StrToClassDuto(ok, ""), tcdNenhum);
  EXPECT_EQ(StrToTpContratacao(ok, "3"), tcCapacidadeSaida);
  EXPECT_EQ(StrToModeloNF("04"), moNFProdutor);
  EXPECT_EQ(ModeloNFToStr(moNF011AAvulsa), "01");
  EXPECT_EQ(ClassDutoToStr(tcdOleoduto), "3");
  EXPECT_EQ(TpContratacaoToStr(tcNenhum), "");

  struct Caso {
    const char* nome;
    std::function<void()> chamada;
    const char* mensagem;
  };
  const Caso kCasos[] = {
      {"TtpContratacao x", [&] { StrToTpContratacao(ok, "x"); },
       "Valor string inválido para TtpContratacao: x"},
      {"TclassDuto 4", [&] { StrToClassDuto(ok, "4"); },
       "Valor string inválido para TclassDuto: 4"},
      {"TpcteModeloNF vazio", [] { StrToModeloNF(""); },
       "Valor string inválido para TpcteModeloNF: "},
      {"TpcteModeloNF 1", [] { StrToModeloNF("1"); },
       "Valor string inválido para TpcteModeloNF: 1"},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.nome);
    try {
      k.chamada();
      ADD_FAILURE() << "nada levantado";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message, k.mensagem);
    }
  }
}

TEST(ConversaoCTe, VersoesModelosServicosESchemas) {
  bool ok = true;
  EXPECT_EQ(VersaoCTeToDbl(ve300), 3);
  EXPECT_EQ(DblToVersaoCTe(ok, 4), ve400);
  EXPECT_TRUE(ok);
  EXPECT_EQ(DblToVersaoCTe(ok, 3.5), ve200);
  EXPECT_FALSE(ok);

  EXPECT_EQ(ModeloCTeToCodigo(moCTe), "57");
  EXPECT_EQ(ModeloCTeToCodigo(moGTVe), "64");
  EXPECT_EQ(ModeloCTeToCodigo(moCTeOS), "67");
  EXPECT_EQ(ModeloCTeToCodigo(moCTeSimp), "57");
  EXPECT_EQ(StrToModeloCTe(ok, "57"), moCTe);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToModeloCTe(ok, "67"), moCTeOS);
  EXPECT_EQ(StrToModeloCTe(ok, "55"), moCTe);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ModeloCTeToStr(moCTe), "CTe");
  EXPECT_EQ(ModeloCTeToStr(moGTVe), "GTVe");
  EXPECT_EQ(ModeloCTeToStr(moCTeOS), "CTeOS");
  EXPECT_EQ(ModeloCTeToStr(moCTeSimp), "CTeSimp");

  EXPECT_EQ(LayOutCTeToServico(LayCTeConsulta), "CTeConsultaProtocolo");
  EXPECT_EQ(LayOutCTeToServico(LayCTeURLQRCode), "");
  EXPECT_EQ(ServicoToLayOutCTe(ok, "CTeRecepcaoSimp"), LayCTeRecepcaoSimp);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ServicoToLayOutCTe(ok, "recepcaoeventoan"), LayCTeEventoAN);
  EXPECT_EQ(ServicoToLayOutCTe(ok, ""), LayCTeRecepcao);
  EXPECT_FALSE(ok);
  EXPECT_EQ(LayOutCTeToSchema(LayCTeEventoAN), schEventoCTe);
  EXPECT_EQ(LayOutCTeToSchema(LayCTeRecepcaoGTVe), schGTVe);
  EXPECT_EQ(LayOutCTeToSchema(LayURLConsultaCTe), schErro);
  EXPECT_EQ(LayOutCTeToSchema(static_cast<TLayOutCTe>(LayCTeRecepcaoSimp + 1)), schErro);
  EXPECT_EQ(SchemaCTeToStr(schconsStatServCTe), "consStatServCTe");
  EXPECT_EQ(SchemaCTeToStr(schcteModalAereo), "cteModalAereo");
  EXPECT_EQ(SchemaCTeToStr(schevCancVincPgto), "evCancVincPgto");

  EXPECT_EQ(VersaoModalToStr(ve400, dfe::mdRodoviario), "4.00");
  EXPECT_EQ(VersaoModalToStr(ve300, dfe::mdMultimodal), "3.00");
  EXPECT_EQ(VersaoModalToStr(ve200, dfe::mdAereo), "2.00");
  EXPECT_EQ(VersaoModalToStr(ve400, static_cast<dfe::TModal>(dfe::mdMultimodal + 1)), "");
}

TEST(ConversaoCTe, CodigosDeEventoEORegistroDoCTe) {
  struct Caso {
    const char* codigo;
    dfe::RODAdUzodOrurov tipo;
    bool ok;
  };
  const Caso kCasos[] = {
      {"110111", dfe::teCancelamento, true},   {"110110", dfe::teCCe, true},
      {"110113", dfe::teEPEC, true},           {"610110", dfe::tePrestDesacordo, true},
      {"610111", dfe::teCancPrestDesacordo, true},
      {"310611", dfe::teMDFeCancelado2, true}, {"110301", dfe::teCancVinculoPgto, true},
      {"-99999", dfe::teNaoMapeado, true},     {"999999", dfe::teNaoMapeado, false},
      {"", dfe::teNaoMapeado, false},
  };
  RegistrarConversoesCTe();
  RegistrarConversoesCTe();  // a second start-up registration changes nothing
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.codigo);
    bool ok = !k.ok;
    EXPECT_EQ(StrToTpEventoCTe(ok, k.codigo), k.tipo);
    EXPECT_EQ(ok, k.ok);
    ok = !k.ok;
    EXPECT_EQ(dfe::StrToTpEventoDFe(ok, k.codigo, "cte"), k.tipo);
    EXPECT_EQ(ok, k.ok);
  }
}

}  // namespace
}  // namespace cte
