#include "fiscal/cte/eventos/evento_class.h"

#include <iterator>
#include <string_view>

#include "fiscal/core/conversao.h"
#include "platform/rtl/numbers.h"

namespace cte {

const char* const kCondicaoUsoCCe =
    "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica "
    "permitida a utilizacao de carta de correcao, para regularizacao de erro ocorrido na "
    "emissao de documentos fiscais relativos a prestacao de servico de transporte, desde que o "
    "erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais "
    "como: base de calculo, aliquota, diferenca de preco, quantidade, valor da prestacao;II - a "
    "correcao de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do "
    "destinatario;III - a data de emissao ou de saida.";

void TDetEvento::SetxCondUso(const std::string& /*valor*/) { xCondUso_ = kCondicaoUsoCCe; }

namespace {

using dfe::RODAdUzodOrurov;

struct TDescricao {
  RODAdUzodOrurov tipo;
  std::string_view descEvento;  // the request's descEvento
  std::string_view descricao;   // the long name; empty: the same as descEvento
};

// The event types that have texts; every other type has none.
constexpr TDescricao kDescricoes[] = {
    {dfe::teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {dfe::teCancelamento, "Cancelamento", "CANCELAMENTO DO CT-e"},
    {dfe::teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {dfe::teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {dfe::teManifDestDesconhecimento, "Desconhecimento da Operacao",
     "DESCONHECIMENTO DA OPERAÇÃO"},
    {dfe::teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {dfe::teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {dfe::teEPEC, "EPEC", ""},
    {dfe::teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {dfe::teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {dfe::teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {dfe::teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {dfe::teEPECNFe, "EPEC", ""},
    {dfe::teRegistroCTe, "CT-e Autorizado para NF-e", ""},
    {dfe::teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", ""},
    {dfe::teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", ""},
    {dfe::teCTeCancelado, "CT-e Cancelado", ""},
    {dfe::teMDFeCancelado, "MDF-e Cancelado", ""},
    {dfe::teVistoriaSuframa, "Vistoria SUFRAMA", ""},
    {dfe::teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", ""},
    {dfe::teCTeAutorizado, "CT-e Autorizado", ""},
    {dfe::teMDFeAutorizado, "MDF-e Autorizado", ""},
    {dfe::tePrestDesacordo, "Prestacao do Servico em Desacordo",
     "Prestação do Serviço em Desacordo"},
    {dfe::teGTV, "Informacoes da GTV", "Informações da GTV"},
    {dfe::teMDFeAutorizado2, "MDF-e Autorizado", ""},
    {dfe::teMDFeCancelado2, "MDF-e Cancelado", ""},
    {dfe::teAutCteComplementar, "Autorizado CTe Complementar", ""},
    {dfe::teCancCteComplementar, "Cancelado CTe Complementar", ""},
    {dfe::teCTeSubstituicao, "CTe de Substituicao", ""},
    {dfe::teCTeAnulacao, "CTe de Anulacao", ""},
    {dfe::teLiberacaoEPEC, "Liberacao de EPEC", ""},
    {dfe::teLiberacaoPrazoCanc, "Liberacao Prazo Cancelamento", ""},
    {dfe::teAutorizadoRedespacho, "Autorizado Redespacho", ""},
    {dfe::teautorizadoRedespIntermed, "Autorizado Redespacho Intermediario", ""},
    {dfe::teAutorizadoSubcontratacao, "Autorizado Subcontratacao", ""},
    {dfe::teautorizadoServMultimodal, "Autorizado Servico Vinculado Multimodal", ""},
    {dfe::teComprEntrega, "Comprovante de Entrega do CT-e", ""},
    {dfe::teCancComprEntrega, "Cancelamento do Comprovante de Entrega do CT-e", ""},
    {dfe::teCancPrestDesacordo, "Cancelamento Prestacao do Servico em Desacordo", ""},
    {dfe::teInsucessoEntregaCTe, "Insucesso na Entrega do CT-e", ""},
    {dfe::teCancInsucessoEntregaCTe, "Cancelamento do Insucesso de Entrega do CT-e", ""},
    {dfe::teVinculoPgto, "Vinculacao do Pagamento", ""},
    {dfe::teCancVinculoPgto, "Cancelamento da vinculacao do pagamento", ""},
};

const TDescricao* Descricao(RODAdUzodOrurov tipo) {
  for (const TDescricao& d : kDescricoes)
    if (d.tipo == tipo) return &d;
  return nullptr;
}

}  // namespace

int TInfEvento::cOrgao() const {
  if (cOrgao_ != 0) return cOrgao_;
  return rtl::StrToIntDef(chCTe.substr(0, 2), 0);
}

std::string TInfEvento::DescEvento() const {
  const TDescricao* d = Descricao(tpEvento);
  return d == nullptr ? std::string() : std::string(d->descEvento);
}

std::string TInfEvento::TipoEvento() const { return dfe::TpEventoToStr(tpEvento); }

std::string TInfEvento::DescricaoTipoEvento(dfe::RODAdUzodOrurov tipo) {
  const TDescricao* d = Descricao(tipo);
  if (d == nullptr) return "Não Definido";
  return std::string(d->descricao.empty() ? d->descEvento : d->descricao);
}

}  // namespace cte
