#include "fiscal/nfe/model/tp_evento_nfe.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "fiscal/nfe/model/conversao_nfe.h"

namespace nfe {
namespace {

using namespace dfe;

struct EventoTpEvento {
  const char* codigo;
  RODAdUzodOrurov tipo;
};

// The NF-e event-code table of the layout, in search order.
const EventoTpEvento kEventos[] = {
    {"-99999", teNaoMapeado}, {"110110", teCCe}, {"110111", teCancelamento},
    {"110112", teCancSubst}, {"110140", teEPECNFe}, {"111500", tePedProrrog1},
    {"111501", tePedProrrog2}, {"111502", teCanPedProrrog1}, {"111503", teCanPedProrrog2},
    {"210200", teManifDestConfirmacao}, {"210210", teManifDestCiencia},
    {"210220", teManifDestDesconhecimento}, {"210240", teManifDestOperNaoRealizada},
    {"610600", teRegistroCTe}, {"610614", teMDFeAutorizadoComCTe},
    {"790700", teAverbacaoExportacao}, {"990900", teVistoriaSuframa},
    {"990910", teConfInternalizacao}, {"110180", teComprEntrega},
    {"610554", teRegPasAutMDFeComCte}, {"610510", teRegPasNfeProMDFe},
    {"610615", teCancelamentoMDFeAutComCTe}, {"610610", teMDFeAutorizado},
    {"110130", teComprEntregaNFe}, {"110131", teCancComprEntregaNFe},
    {"110150", teAtorInteressadoNFe}, {"610130", teComprEntregaCTe},
    {"610131", teCancComprEntregaCTe}, {"610601", teCTeCancelado},
    {"110192", teInsucessoEntregaNFe}, {"110193", teCancInsucessoEntregaNFe},
    {"610514", teRegPasNfeProMDFeCte}, {"610500", teRegistroPassagemNFe},
    {"110750", teConcFinanceira}, {"110751", teCancConcFinanceira},
    {"510630", teRegistroPassagemMDFe}, {"110001", teCancGenerico},
    {"112110", tePagIntegLibCredPresAdq}, {"112120", teImporALCZFM},
    {"112130", tePerecPerdaRouboFurtoTranspContratFornec},
    {"112140", teFornecNaoRealizPagAntec}, {"211110", teSolicApropCredPres},
    {"211120", teDestItemConsPessoal}, {"211124", tePerecPerdaRouboFurtoTranspContratAqu},
    {"211128", teAceiteDebitoApuracaoNotaCredito}, {"211130", teImobilizacaoItem},
    {"211140", teSolicApropCredCombustivel}, {"211150", teSolicApropCredBensServicos},
    {"212110", teManifPedTransfCredIBSSucessao}, {"212120", teManifPedTransfCredCBSSucessao},
    {"112150", teAtualizacaoDataPrevisaoEntrega},
};

TEST(TpEventoNFe, CadaCodigoDaTabela) {
  ASSERT_EQ(std::size(kEventos), 51u);
  for (const EventoTpEvento& e : kEventos) {
    SCOPED_TRACE(e.codigo);
    bool ok = false;
    EXPECT_EQ(StrToTpEventoNFe(ok, e.codigo), e.tipo);
    EXPECT_TRUE(ok);
    ok = false;
    EXPECT_EQ(StrToTipoEventoNFe(ok, e.codigo), e.tipo);
    EXPECT_TRUE(ok);
    // The core writes back the code that was read.
    EXPECT_EQ(TipoEventoToStr(e.tipo), e.codigo);
  }
}

TEST(TpEventoNFe, ForaDaTabela) {
  // The payment-link codes are NF-e events that this table does not read.
  const char* const casos[] = {"110300", "110301", "", "999999", " 110110", "110110 ",
                               "11011", "1101100"};
  for (const char* s : casos) {
    SCOPED_TRACE(std::string("[") + s + "]");
    bool ok = true;
    EXPECT_EQ(StrToTpEventoNFe(ok, s), teNaoMapeado);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(StrToTipoEventoNFe(ok, s), teNaoMapeado);
    EXPECT_FALSE(ok);
  }
}

TEST(TpEventoNFe, RegistroDoNucleoPeloNomeDoModelo) {
  RegistrarConversoesNFe();
  RegistrarConversoesNFe();  // a second start-up registration changes nothing
  struct Caso {
    const char* modelo;
    const char* codigo;
    RODAdUzodOrurov tipo;
    bool ok;
  };
  const Caso casos[] = {
      {"NFe", "110111", teCancelamento, true},
      {"NFE", "210210", teManifDestCiencia, true},
      {"nfe", "211110", teSolicApropCredPres, true},
      {"NFe", "610600", teRegistroCTe, true},
      {"NFe", "-99999", teNaoMapeado, true},
      {"NFe", "110300", teNaoMapeado, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.modelo) + " " + c.codigo);
    bool ok = !c.ok;
    EXPECT_EQ(StrToTpEventoDFe(ok, c.codigo, c.modelo), c.tipo);
    EXPECT_EQ(ok, c.ok);
  }
}

}  // namespace
}  // namespace nfe
