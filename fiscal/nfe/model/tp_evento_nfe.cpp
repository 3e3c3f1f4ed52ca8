#include "fiscal/nfe/model/tp_evento_nfe.h"

#include <iterator>
#include <string>

#include "fiscal/nfe/model/conversao_nfe_internal.h"

namespace nfe {

namespace {

using namespace dfe;  // the event members

// The NF-e event codes in search order. Some are events of other models that an NF-e's
// distribution answer carries (CT-e and MDF-e records of the note's passage); the payment-link
// codes "110300" and "110301" are not read as NF-e events.
constexpr detail::TCodigo<RODAdUzodOrurov> kTpEventoNFe[] = {
    {"-99999", teNaoMapeado},
    {"110110", teCCe},
    {"110111", teCancelamento},
    {"110112", teCancSubst},
    {"110140", teEPECNFe},
    {"111500", tePedProrrog1},
    {"111501", tePedProrrog2},
    {"111502", teCanPedProrrog1},
    {"111503", teCanPedProrrog2},
    {"210200", teManifDestConfirmacao},
    {"210210", teManifDestCiencia},
    {"210220", teManifDestDesconhecimento},
    {"210240", teManifDestOperNaoRealizada},
    {"610600", teRegistroCTe},
    {"610614", teMDFeAutorizadoComCTe},
    {"790700", teAverbacaoExportacao},
    {"990900", teVistoriaSuframa},
    {"990910", teConfInternalizacao},
    {"110180", teComprEntrega},
    {"610554", teRegPasAutMDFeComCte},
    {"610510", teRegPasNfeProMDFe},
    {"610615", teCancelamentoMDFeAutComCTe},
    {"610610", teMDFeAutorizado},
    {"110130", teComprEntregaNFe},
    {"110131", teCancComprEntregaNFe},
    {"110150", teAtorInteressadoNFe},
    {"610130", teComprEntregaCTe},
    {"610131", teCancComprEntregaCTe},
    {"610601", teCTeCancelado},
    {"110192", teInsucessoEntregaNFe},
    {"110193", teCancInsucessoEntregaNFe},
    {"610514", teRegPasNfeProMDFeCte},
    {"610500", teRegistroPassagemNFe},
    {"110750", teConcFinanceira},
    {"110751", teCancConcFinanceira},
    {"510630", teRegistroPassagemMDFe},
    {"110001", teCancGenerico},
    // Tax-reform (IBS/CBS) events.
    {"112110", tePagIntegLibCredPresAdq},
    {"112120", teImporALCZFM},
    {"112130", tePerecPerdaRouboFurtoTranspContratFornec},
    {"112140", teFornecNaoRealizPagAntec},
    {"211110", teSolicApropCredPres},
    {"211120", teDestItemConsPessoal},
    {"211124", tePerecPerdaRouboFurtoTranspContratAqu},
    {"211128", teAceiteDebitoApuracaoNotaCredito},
    {"211130", teImobilizacaoItem},
    {"211140", teSolicApropCredCombustivel},
    {"211150", teSolicApropCredBensServicos},
    {"212110", teManifPedTransfCredIBSSucessao},
    {"212120", teManifPedTransfCredCBSSucessao},
    {"112150", teAtualizacaoDataPrevisaoEntrega},
};
static_assert(std::size(kTpEventoNFe) == 51);
// Distinct codes make the last-match lookup give the first matching row. teNaoMapeado heads
// the list, so an unlisted code gives it with ok false.
static_assert(detail::CodigosDistintos(kTpEventoNFe));

}  // namespace

dfe::RODAdUzodOrurov StrToTpEventoNFe(bool& ok, const std::string& s) {
  return detail::ValorDe(ok, s, kTpEventoNFe);
}

void RegistrarConversoesNFe() { dfe::RegistrarStrToTpEventoDFe(StrToTpEventoNFe, "NFe"); }

}  // namespace nfe
