#include "fiscal/nfe/eventos/evento_class.h"

#include <string_view>

namespace nfe {

using namespace dfe;

const char* const kCondicaoUsoCCe =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 "
    "de dezembro de 1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de "
    "documento fiscal, desde que o erro nao esteja relacionado com: I - as variaveis que "
    "determinam o valor do imposto tais como: base de calculo, aliquota, diferenca de preco, "
    "quantidade, valor da operacao ou da prestacao; II - a correcao de dados cadastrais que "
    "implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

namespace {

struct TTextosEvento {
  RODAdUzodOrurov tipo;
  std::string_view descEvento;  // as the request writes it; the layouts fix these texts
  std::string_view descricao;   // as the printed forms show it
};

constexpr TTextosEvento kTextosEvento[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", "EPEC"},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teEPECNFe, "EPEC", "EPEC"},
    {teRegistroCTe, "CT-e Autorizado para NF-e", "CT-e Autorizado para NF-e"},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado",
     "Registro de Passagem para NF-e Cancelado"},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID",
     "Registro de Passagem para NF-e RFID"},
    {teCTeCancelado, "CT-e Cancelado", "CT-e Cancelado"},
    {teMDFeCancelado, "MDF-e Cancelado", "MDF-e Cancelado"},
    {teVistoriaSuframa, "Vistoria SUFRAMA", "Vistoria SUFRAMA"},
    {tePedProrrog1, "Pedido de Prorrogacao", "Pedido de Prorrogacao"},
    {tePedProrrog2, "Pedido de Prorrogacao", "Pedido de Prorrogacao"},
    {teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao",
     "Cancelamento de Pedido de Prorrogacao"},
    {teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao",
     "Cancelamento de Pedido de Prorrogacao"},
    {teEventoFiscoPP1, "Evento Fisco", "Evento Fisco"},
    {teEventoFiscoPP2, "Evento Fisco", "Evento Fisco"},
    {teEventoFiscoCPP1, "Evento Fisco", "Evento Fisco"},
    {teEventoFiscoCPP2, "Evento Fisco", "Evento Fisco"},
    {teRegistroPassagemNFe, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA",
     "Confirmacao de Internalizacao da Mercadoria na SUFRAMA"},
    {teCTeAutorizado, "CT-e Autorizado", "CT-e Autorizado"},
    {teMDFeAutorizado, "MDF-e Autorizado", "MDF-e Autorizado"},
    {teMDFeAutorizado2, "MDF-e Autorizado", "MDF-e Autorizado"},
    {teMDFeCancelado2, "MDF-e Cancelado", "MDF-e Cancelado"},
    {teCancSubst, "Cancelamento por substituicao", "Cancelamento por substituicao"},
    {teComprEntrega, "Comprovante de Entrega do CT-e", "Comprovante de Entrega do CT-e"},
    {teComprEntregaNFe, "Comprovante de Entrega da NF-e", "Comprovante de Entrega da NF-e"},
    {teCancComprEntregaNFe, "Cancelamento Comprovante de Entrega da NF-e",
     "Cancelamento Comprovante de Entrega da NF-e"},
    {teAtorInteressadoNFe, "Ator interessado na NF-e", "Ator interessado na NF-e"},
    {teInsucessoEntregaNFe, "Insucesso na Entrega da NF-e", "Insucesso na Entrega da NF-e"},
    {teCancInsucessoEntregaNFe, "Cancelamento Insucesso na Entrega da NF-e",
     "Cancelamento Insucesso na Entrega da NF-e"},
    {teConcFinanceira, "ECONF", "ECONF"},
    {teCancConcFinanceira, "Cancelamento Conciliação Financeira",
     "Cancelamento Conciliação Financeira"},
    {teCancGenerico, "Cancelamento de Evento", "Evento de Cancelamento"},
    {tePagIntegLibCredPresAdq,
     "Informação de efetivo pagamento integral para liberar crédito presumido do adquirente",
     "Informação de efetivo pagamento integral para liberar crédito presumido do adquirente"},
    {teImporALCZFM, "Importação em ALC/ZFM não convertida em isenção",
     "Importação em ALC/ZFM não convertida em isenção"},
    {tePerecPerdaRouboFurtoTranspContratFornec,
     "Perecimento, perda, roubo ou furto durante o transporte contratado pelo fornecedor",
     "Perecimento, perda, roubo ou furto durante o transporte contratado pelo fornecedor"},
    {teFornecNaoRealizPagAntec, "Fornecimento não realizado com pagamento antecipado",
     "Fornecimento não realizado com pagamento antecipado"},
    {teSolicApropCredPres, "Solicitação de Apropriação de crédito presumido",
     "Solicitação de Apropriação de crédito presumido"},
    {teDestItemConsPessoal, "Destinação de item para consumo pessoal",
     "Destinação de item para consumo pessoal"},
    {tePerecPerdaRouboFurtoTranspContratAqu,
     "Perecimento, perda, roubo ou furto durante o transporte contratado pelo adquirente",
     "Perecimento, perda, roubo ou furto durante o transporte contratado pelo adquirente"},
    {teAceiteDebitoApuracaoNotaCredito,
     "Aceite de débito na apuração por emissão de nota de crédito",
     "Aceite de débito na apuração por emissão de nota de crédito"},
    {teImobilizacaoItem, "Imobilização de Item", "Imobilização de Item"},
    {teSolicApropCredCombustivel, "Solicitação de Apropriação de Crédito de Combustível",
     "Solicitação de Apropriação de Crédito de Combustível"},
    {teSolicApropCredBensServicos,
     "Solicitação de Apropriação de Crédito para bens e serviços que dependem de atividade do "
     "adquirente",
     "Solicitação de Apropriação de Crédito para bens e serviços que dependem de atividade do "
     "adquirente"},
    {teManifPedTransfCredIBSSucessao,
     "Manifestação sobre Pedido de Transferência de Crédito de IBS em Operação de Sucessão",
     "Manifestação sobre Pedido de Transferência de Crédito de IBS em Operação de Sucessão"},
    {teManifPedTransfCredCBSSucessao,
     "Manifestação sobre Pedido de Transferência de Crédito de CBS em Operação de Sucessão",
     "Manifestação sobre Pedido de Transferência de Crédito de CBS em Operação de Sucessão"},
    {teAtualizacaoDataPrevisaoEntrega, "Atualização da Data de Previsão de Entrega",
     "Não Definido"},
};

const TTextosEvento* TextosDe(RODAdUzodOrurov tipo) {
  for (const TTextosEvento& t : kTextosEvento)
    if (t.tipo == tipo) return &t;
  return nullptr;
}

bool DigitoEventoClass(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const std::string& TDetEvento::xCondUso() const {
  static const std::string kFixo = kCondicaoUsoCCe;
  return xCondUso_.empty() ? kFixo : xCondUso_;
}

int TInfEvento::cOrgao() const {
  if (cOrgao_ != 0) return cOrgao_;
  if (chNFe.size() < 2 || !DigitoEventoClass(chNFe[0]) || !DigitoEventoClass(chNFe[1])) return 0;
  return (chNFe[0] - '0') * 10 + (chNFe[1] - '0');
}

std::string TInfEvento::DescEvento() const {
  const TTextosEvento* t = TextosDe(tpEvento);
  return t ? std::string(t->descEvento) : std::string();
}

std::string TInfEvento::TipoEvento() const { return TipoEventoToStr(tpEvento); }

std::string TInfEvento::DescricaoTipoEvento(RODAdUzodOrurov tipoEvento) {
  const TTextosEvento* t = TextosDe(tipoEvento);
  return t ? std::string(t->descricao) : std::string("Não Definido");
}

}  // namespace nfe
