#include "boleto/bancos/banco_unicred_rs.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TOcorrenciaBanco kOcorrenciasUnicred[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação Normal"),
    Ocorrencia(9, toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"),
    Ocorrencia(10, toRetornoBaixadoInstAgencia, "10-Baixado conforme instruções da Agência"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto,
               "20-Confirmação Recebimento Instrução Sustação de Protesto"),
    Ocorrencia(21, toRetornoAcertoControleParticipante, "21-Confirma Recebimento de Instrução de Não Protestar"),
    Ocorrencia(24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada rejeitada por CEP Irregular"),
    Ocorrencia(27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"),
    Ocorrencia(30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"),
    Ocorrencia(32, toRetornoInstrucaoRejeitada, "32-Instrução Rejeitada"),
    Ocorrencia(33, toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasUnicred{
    .Comum = kOcorrenciasUnicred,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

constexpr TOcorrenciaBanco kMovimentosLidosUnicred[] = {
    SoLeitura(2, toRemessaBaixar),
    SoLeitura(3, toRemessaProtestoFinsFalimentares),
    SoLeitura(4, toRemessaConcederAbatimento),
    SoLeitura(5, toRemessaCancelarAbatimento),
    SoLeitura(6, toRemessaAlterarVencimento),
    SoLeitura(7, toRemessaAlterarControleParticipante),
    SoLeitura(8, toRemessaAlterarNumeroControle),
    SoLeitura(9, toRemessaProtestar),
    SoLeitura(18, toRemessaCancelarInstrucaoProtestoBaixa),
    SoLeitura(19, toRemessaCancelarInstrucaoProtesto),
    SoLeitura(22, toRemessaTransfCessaoCreditoIDProd10),
    SoLeitura(23, toRemessaTransferenciaCarteira),
    SoLeitura(24, toRemessaDevTransferenciaCarteira),
    SoLeitura(31, toRemessaOutrasOcorrencias),
    SoLeitura(68, toRemessaAcertarRateioCredito),
    SoLeitura(69, toRemessaCancelarRateioCredito),
};
constexpr TOcorrenciaBanco kMovimentos240Unicred[] = {
    SoEscrita(2, toRemessaBaixar),
    SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(5, toRemessaCancelarAbatimento),
    SoEscrita(6, toRemessaAlterarVencimento),
    SoEscrita(9, toRemessaProtestar),
    SoEscrita(25, toRemessaCancelarInstrucaoProtestoBaixa),
    SoEscrita(11, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(22, toRemessaAlterarControleParticipante),
    SoEscrita(23, toRemessaAlterarDadosPagador),
};
constexpr TOcorrenciaBanco kMovimentos400Unicred[] = {
    SoEscrita(2, toRemessaBaixar),
    SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(5, toRemessaCancelarAbatimento),
    SoEscrita(6, toRemessaAlterarVencimento),
    SoEscrita(9, toRemessaProtestar),
    SoEscrita(18, toRemessaCancelarInstrucaoProtestoBaixa),
    SoEscrita(19, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(8, toRemessaAlterarNumeroControle),
    SoEscrita(31, toRemessaOutrasOcorrencias),
    SoEscrita(10, toRemessaNaoProtestar),
    SoEscrita(45, toRemessaPedidoNegativacao),
    SoEscrita(46, toRemessaExcluirNegativacaoBaixar),
    SoEscrita(47, toRemessaExcluirNegativacaoManterEmCarteira),
};
constexpr TTabelaOcorrencias kTabelaMovimentosLidosUnicred{
    .Comum = kMovimentosLidosUnicred,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};
constexpr TTabelaOcorrencias kTabelaMovimentosEscritosUnicred{
    .Cnab240 = kMovimentos240Unicred,
    .Cnab400 = kMovimentos400Unicred,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosUnicredRS{
    .Nome = "UNICRED",
    .Numero = 91,
    .Digito = 4,
    .TamanhoMaximoNossoNum = 10,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 3,
    .CodParametroMovimento = "113",
    .ModuloMultiplicadorFinal = 7,
    .Ocorrencias = &kTabelaOcorrenciasUnicred,
    .MovimentosLidos = &kTabelaMovimentosLidosUnicred,
    .MovimentosEscritos = &kTabelaMovimentosEscritosUnicred,
};

// CNAB 240 refusals: the bank's wording where it is not FEBRABAN's "NN-" form.
constexpr TMotivo kRecusas240Unicred[] = {
    {1, "01 - Código do Banco Inválido"},
    {4, "04-Código de Movimento não permitido para a carteira"},
    {15, "15-Data de Vencimento inferior a 5 dias uteis para remessa gráfica"},
    {27, "27–Valor de juros inválido"},
    {28, "28–Código de Desconto inválido"},
    {29, "29–Valor do Desconto maior ou igual ao Valor do Título"},
    {57, "57–Código de Multa inválido"},
    {58, "58–Data da Multa inválida"},
    {59, "59–Valor/Percentual da Multa inválido"},
    {79, "79–Data de Juros de Mora inválida"},
    {80, "80–Data de Desconto inválida"},
    {86, "86-Seu Número Inválido"},
};
constexpr int kCodigosRecusa240Unicred[] = {1,  4,  5,  6,  7,  8,  9,  10, 12, 15, 16, 17, 18, 20,
                                            24, 25, 26, 27, 28, 29, 30, 33, 34, 37, 38, 39, 40, 41,
                                            45, 46, 47, 48, 52, 57, 58, 59, 60, 63, 79, 80, 86};

constexpr TMotivo kBaixaRejeitada400Unicred[] = {
    {4, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {7, "07-Agencia\\Conta\\Digito invalidos"},
    {8, "08-Nosso numero invalido"},
    {10, "10-Carteira invalida"},
    {15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {40, "40-Titulo com ordem de protesto emitido"},
    {60, "60-Movimento para titulo nao cadastrado"},
    {77, "70-Transferencia para desconto nao permitido para a carteira"},
    {85, "85-Titulo com pagamento vinculado"},
};
constexpr TMotivo kRecusa400Unicred[] = {
    {2, "02-Codigo do registro detalhe invalido"},
    {3, "03-Codigo da Ocorrencia Invalida"},
    {4, "04-Codigo da Ocorrencia nao permitida para a carteira"},
    {5, "05-Codigo de Ocorrencia nao numerico"},
    {7, "07-Agencia\\Conta\\Digito invalido"},
    {8, "08-Nosso numero invalido"},
    {9, "09-Nosso numero duplicado"},
    {10, "10-Carteira invalida"},
    {16, "16-Data de vencimento invalida"},
    {18, "18-Vencimento fora do prazo de operacao"},
    {20, "20-Valor do titulo invalido"},
    {21, "21-Especie do titulo invalida"},
    {22, "22-Especie nao permitida para a carteira"},
    {24, "24-Data de emissao invalida"},
    {38, "38-Prazo para protesto invalido"},
    {44, "44-Agencia cedente nao prevista"},
    {45, "45-Nome Sacado nao informado"},
    {46, "46-Tipo/numero inscricao sacado invalido"},
    {47, "47-Endereco sacado nao informado"},
    {48, "48-CEP invalido"},
    {63, "63-Entrada para titulo ja cadastrado"},
};
constexpr TMotivo kAlteracaoRejeitada400Unicred[] = {
    {1, "01-Código do Banco inválido"},
    {4, "04-Código de ocorrência não permitido para a carteira"},
    {5, "05-Código da ocorrência não numérico"},
    {8, "08-Nosso número inválido"},
    {15, "15-Característica da cobrança incompatível"},
    {16, "16-Data de vencimento inválido"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {24, "24-Data de emissão Inválida"},
    {29, "29-Valor do desconto maior/igual ao valor do Título"},
    {30, "30-Desconto a conceder não confere"},
    {31, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o Título"},
    {40, "40-Título com ordem de protesto emitido"},
    {42, "42-Código para baixa/devolução inválido"},
    {60, "60-Movimento para Título não cadastrado"},
    {85, "85-Título com Pagamento Vinculado."},
};
constexpr TMotivo kInstrucaoRejeitada400Unicred[] = {
    {1, "01-Código do Banco inválido"},
    {2, "02-Código do registro detalhe inválido"},
    {4, "04-Código de ocorrência não permitido para a carteira"},
    {5, "05-Código de ocorrência não numérico"},
    {7, "07-Agência/Conta/dígito inválidos"},
    {8, "08-Nosso número inválido"},
    {10, "10-Carteira inválida"},
    {15, "15-Características da cobrança incompatíveis"},
    {16, "16-Data de vencimento inválida"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {20, "20-Valor do título inválido"},
    {21, "21-Espécie do Título inválida"},
    {22, "22-Espécie não permitida para a carteira"},
    {24, "24-Data de emissão inválida"},
    {28, "28-Código de desconto inválido"},
    {29, "29-Valor do desconto maior/igual ao valor do Título"},
    {30, "30-Desconto a conceder não confere"},
    {31, "31-Concessão de desconto - Já existe desconto anterior"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {36, "36-Concessão abatimento - Já existe abatimento anterior"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o Título"},
    {40, "40-Título com ordem de protesto emitido"},
    {41, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {42, "42-Código para baixa/devolução inválido"},
    {45, "45-Nome do Sacado não informado"},
    {46, "46-Tipo/número de inscrição do Sacado inválidos"},
    {47, "47-Endereço do Sacado não informado"},
    {48, "48-CEP Inválido"},
    {60, "60-Movimento para Título não cadastrado"},
    {85, "85-Título com pagamento vinculado"},
    {86, "86-Seu número inválido"},
};
constexpr TMotivo kLiquidado400Unicred[] = {
    {0, "00-Titulo pago com dinheiro"}, {15, "15-Titulo pago com cheque"}, {42, "42-Rateio nao efetuado"}};
constexpr TMotivo kLiquidadoCartorio400Unicred[] = {{0, "00-Pago com dinheiro"}, {15, "15-Pago com cheque"}};
constexpr TMotivo kBaixadoArquivo400Unicred[] = {{0, "00-Ocorrencia aceita"}, {10, "10=Baixa comandada pelo cliente"}};
constexpr TMotivo kAceita[] = {{0, "00-Ocorrencia aceita"}};
constexpr TMotivo kBaixadoAgencia400Unicred[] = {{0, "00-Baixado comandada"}};
constexpr TMotivo kCep400Unicred[] = {{0, "00-CEP invalido"}};

// The motive's row in `tabela`, or "NN - Outros Motivos".
std::string MotivoOuOutros(std::span<const TMotivo> tabela, int motivo) {
  const std::string texto = TextoMotivo(tabela, motivo);
  return texto.empty() ? MotivoNaoListado(motivo, 2) : texto;
}

// Segment P, CNAB 240 — UNICRED's collection layout.
constexpr TCampoCnab kSegmentoPUnicred[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 22, '9', "Agência mantenedora da conta"},
    {23, 23, 'X', "Dígito verificador da agência"},
    {24, 35, '9', "Número da conta corrente"},
    {36, 36, '9', "Dígito verificador da conta"},
    {37, 37, '9', "Dígito verificador da agência/conta"},
    {38, 48, 'Z', "Nosso número e dígito"},
    {49, 56, 'X', "Brancos"},
    {57, 58, '9', "Código da carteira"},
    {59, 62, 'X', "Brancos"},
    {63, 77, 'X', "Número do documento de cobrança"},
    {78, 85, '9', "Data de vencimento do título"},
    {86, 100, '9', "Valor nominal do título"},
    {101, 106, 'X', "Brancos"},
    {107, 107, 'X', "Espécie do título"},
    {108, 108, 'X', "Branco"},
    {109, 109, 'X', "Identificação de título aceito/não aceito"},
    {110, 117, '9', "Data da emissão do título"},
    {118, 118, '9', "Código do juros de mora"},
    {119, 126, 'X', "Brancos"},
    {127, 141, '9', "Juros de mora por dia/taxa"},
    {142, 142, '9', "Código do desconto"},
    {143, 150, '9', "Data do desconto"},
    {151, 165, '9', "Valor do desconto"},
    {166, 180, 'X', "Brancos"},
    {181, 195, '9', "Valor do abatimento"},
    {196, 220, 'X', "Identificação do título na empresa"},
    {221, 221, '9', "Código para protesto"},
    {222, 223, '9', "Número de dias para protesto"},
    {224, 227, 'X', "Brancos"},
    {228, 229, '9', "Código da moeda"},
    {230, 239, '9', "Zeros"},
    {240, 240, 'X', "Branco"},
};
constexpr TCampoCnab kSegmentoQUnicred[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Tipo de inscrição do sacado"},
    {19, 33, '9', "Número de inscrição do sacado"},
    {34, 73, 'X', "Nome do sacado"},
    {74, 113, 'X', "Endereço do sacado"},
    {114, 128, 'X', "Bairro do sacado"},
    {129, 136, '9', "CEP do sacado"},
    {137, 151, 'X', "Cidade do sacado"},
    {152, 153, 'X', "UF do sacado"},
    {154, 154, '9', "Tipo de inscrição do sacador/avalista"},
    {155, 169, '9', "Número de inscrição do sacador/avalista"},
    {170, 209, 'X', "Nome do sacador/avalista"},
    {210, 240, 'X', "Brancos"},
};
constexpr TCampoCnab kSegmentoRUnicred[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 65, 'X', "Brancos"},
    {66, 66, '9', "Código da multa"},
    {67, 74, 'X', "Brancos"},
    {75, 89, '9', "Valor/percentual da multa"},
    {90, 240, 'X', "Brancos"},
};
constexpr TCampoCnab kDetalhe400Unicred[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 6, '9', "Agência"},
    {7, 7, 'X', "Dígito da agência"},
    // Twelve columns here; a return's detail has the account in 7 (30-36), its digit at 37 and the
    // participant's number from 38.
    {8, 19, '9', "Conta corrente"},
    {20, 20, 'X', "Dígito da conta"},
    {21, 21, '9', "Zero"},
    {22, 24, '9', "Código da carteira"},
    {25, 37, '9', "Agência, conta e dígito"},
    {38, 62, 'X', "Número de controle do participante"},
    {63, 65, '9', "Código do banco"},
    {66, 67, '9', "Zeros"},
    {68, 82, '9', "Nosso número e dígito"},
    {83, 92, '9', "Desconto por dia de antecipação"},
    {93, 93, '9', "Zero"},
    {94, 105, 'X', "Brancos"},
    {106, 106, '9', "Zero"},
    {107, 108, 'X', "Brancos"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 150, '9', "Zeros"},
    {151, 156, '9', "Data de emissão"},
    {157, 160, '9', "Instruções"},
    {161, 173, '9', "Juros de mora por dia"},
    {174, 179, '9', "Data limite para desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 202, '9', "Nosso número"},
    {203, 203, '9', "Dígito do nosso número"},
    {204, 205, '9', "Zeros"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "Número de inscrição do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 334, 'X', "CEP do sacado"},
    {335, 354, 'X', "Cidade do sacado"},
    {355, 356, 'X', "UF do sacado"},
    {357, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistrosUnicred[] = {
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoPUnicred},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQUnicred},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoRUnicred},
    {"Transação", 400, Marca400('1'), kDetalhe400Unicred},
};

}  // namespace

TRUViBancoUnicredRS::TRUViBancoUnicredRS(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosUnicredRS) {}

TRUViBancoUnicredRS::TRUViBancoUnicredRS(TRUViBanco& owner, const TDadosBanco& dados) : TRUViBancoClass(owner, dados) {}

std::span<const TRegistroCnab> TRUViBancoUnicredRS::RegistrosCnab() const {
  static const std::vector<TRegistroCnab> registros = [] {
    std::vector<TRegistroCnab> r(RegistrosFebraban240().begin(), RegistrosFebraban240().end());
    r.insert(r.end(), std::begin(kRegistrosUnicred), std::end(kRegistrosUnicred));
    r.insert(r.end(), RegistrosGenericos400().begin(), RegistrosGenericos400().end());
    return r;
  }();
  return registros;
}

std::span<const int> TRUViBancoUnicredRS::CodigosRecusa240() { return kCodigosRecusa240Unicred; }

std::string TRUViBancoUnicredRS::Carteira2(TRUViTitulo& titulo) const {
  return ZerosEsquerda(rtl::Trim(titulo.Carteira()), 3).substr(1, 2);
}

std::string TRUViBancoUnicredRS::MontarCarteiraNossoNumero(TRUViTitulo& titulo) {
  return Carteira2(titulo) + titulo.NossoNumero();
}

std::string TRUViBancoUnicredRS::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return ZerosEsquerda(rtl::OnlyNumber(c.Agencia()), fpTamanhoAgencia) +
         ZerosEsquerda(rtl::RightStr(c.Conta() + c.ContaDigito, 10), 10) + titulo.NossoNumero() +
         CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoUnicredRS::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return Carteira2(titulo) + "/" + titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoUnicredRS::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

std::string TRUViBancoUnicredRS::DefineCodigoMoraJuros(TRUViTitulo& titulo) {
  switch (titulo.CodigoMoraJuros) {
    case cjValorDia: return "1";
    case cjTaxaMensal: return "2";
    case cjTaxaDiaria: return "4";
    default: return "5";
  }
}

std::string TRUViBancoUnicredRS::DefineCodigoDesconto(TRUViTitulo& titulo) {
  return titulo.CodigoDesconto == cdSemDesconto ? "0" : "1";
}

std::string TRUViBancoUnicredRS::DefineCodigoMulta(TRUViTitulo& titulo) {
  return titulo.CodigoMulta == cmValorFixo ? "1" : titulo.CodigoMulta == cmPercentual ? "2" : "3";
}

std::string TRUViBancoUnicredRS::DefineTextoReservado() { return Cedente().CodigoCedente; }

std::string TRUViBancoUnicredRS::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasUnicred, LayoutRemessa(), tipo);
}

std::string TRUViBancoUnicredRS::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  if (LayoutRemessa() == c240) {
    if (tipo == toRetornoRegistroConfirmado) return MotivoOuOutros(kAceita, codMotivo);
    if (tipo != toRetornoRegistroRecusado) return "";
    if (const TMotivo* m = ProcurarMotivo(kRecusas240Unicred, codMotivo)) return std::string(m->Texto);
    const bool listado = std::find(std::begin(kCodigosRecusa240Unicred), std::end(kCodigosRecusa240Unicred),
                                   codMotivo) != std::end(kCodigosRecusa240Unicred);
    const std::string texto = listado ? TextoMotivo(kMotivosRejeicaoFebraban, codMotivo) : "";
    return texto.empty() ? MotivoNaoListado(codMotivo, 2) : rtl::IntToStrZero(codMotivo, 2) + "-" + texto;
  }
  switch (tipo) {
    case toRetornoRegistroConfirmado: return MotivoOuOutros(kAceita, codMotivo);
    case toRetornoBaixadoInstAgencia: return MotivoOuOutros(kBaixadoAgencia400Unicred, codMotivo);
    case toRetornoBaixadoViaArquivo: return MotivoOuOutros(kBaixadoArquivo400Unicred, codMotivo);
    case toRetornoEntradaRejeitaCEPIrregular: return MotivoOuOutros(kCep400Unicred, codMotivo);
    case toRetornoLiquidado: return MotivoOuOutros(kLiquidado400Unicred, codMotivo);
    case toRetornoLiquidadoEmCartorio: return MotivoOuOutros(kLiquidadoCartorio400Unicred, codMotivo);
    case toRetornoBaixaRejeitada: return MotivoOuOutros(kBaixaRejeitada400Unicred, codMotivo);
    case toRetornoRegistroRecusado: return MotivoOuOutros(kRecusa400Unicred, codMotivo);
    case toRetornoAlteracaoOutrosDadosRejeitada: return MotivoOuOutros(kAlteracaoRejeitada400Unicred, codMotivo);
    case toRetornoInstrucaoRejeitada: return MotivoOuOutros(kInstrucaoRejeitada400Unicred, codMotivo);
    default: return MotivoNaoListado(codMotivo, 2);
  }
}

std::string TRUViBancoUnicredRS::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) {
  const std::string motivo = rtl::Trim(codMotivo);
  return rtl::StrIsNumber(motivo) ? CodMotivoRejeicaoToDescricao(tipo, rtl::StrToInt(motivo)) : "";
}

std::string TRUViBancoUnicredRS::ValorMulta(TRUViTitulo& titulo) {
  const int codigo = InteiroDef(DefineCodigoMulta(titulo), 3);
  if (codigo == 1 && titulo.MultaValorFixo) return std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L));
  if (codigo == 1) return Centavos(titulo.PercentualMulta / 100.0 * titulo.ValorDocumento().ToDouble());
  if (codigo == 2) return std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L));
  return "0";
}

std::string TRUViBancoUnicredRS::CaucionadaSegmentoP(TRUViTitulo&) { return ""; }

std::string TRUViBancoUnicredRS::JurosSegmentoP(TRUViTitulo& titulo) {
  return titulo.ValorMoraJuros > 0 ? std::to_string(rtl::Round(titulo.ValorMoraJuros * 100.0L)) : "0";
}

void TRUViBancoUnicredRS::ProtestoSegmentoP(TRUViTitulo& titulo, std::string& codigo, std::string& dias) {
  const std::string tipoDias = DefineTipoDiasProtesto(titulo);
  codigo = titulo.DataProtesto > 0 && titulo.DiasDeProtesto > 0 ? tipoDias : "3";
  dias = tipoDias == "3" ? "0" : DiasCnab(titulo, titulo.DiasDeProtesto, 2, "DiasDeProtesto");
}

std::string TRUViBancoUnicredRS::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  std::string nossoNumero, digito;
  MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  std::string protesto, dias;
  ProtestoSegmentoP(titulo, protesto, dias);
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);
  std::string registros = MontarRegistro(
      kRegistrosUnicred[0],
      {banco, "0001", "3", std::to_string(++fpQtdRegsLote), "P", "", movimento, rtl::OnlyNumber(c.Agencia()),
       c.AgenciaDigito, c.Conta(), c.ContaDigito.empty() ? "0" : c.ContaDigito, "0", nossoNumero + digito, "",
       Carteira2(titulo), "", titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyyyy"),
       Centavos(titulo.ValorDocumento()), "", "N", CaucionadaSegmentoP(titulo), titulo.Aceite == atSim ? "A" : "N",
       DataCnab(titulo.DataDocumento, "ddmmyyyy"), DefineCodigoMoraJuros(titulo), "", JurosSegmentoP(titulo),
       DefineCodigoDesconto(titulo), DefineDataDesconto(titulo, "ddmmyyyy"),
       desconto ? Centavos(titulo.ValorDesconto) : "0", "", Centavos(titulo.ValorAbatimento), titulo.SeuNumero,
       protesto, dias, "", "09", "0", ""});
  registros += "\r\n" + MontarRegistro(kRegistrosUnicred[1],
                                        {banco, "0001", "3", std::to_string(++fpQtdRegsLote), "Q", "", movimento,
                                         s.Pessoa == pJuridica ? "2" : "1", Documento(s.CNPJCPF), s.NomeSacado,
                                         s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro,
                                         rtl::OnlyNumber(s.CEP), s.Cidade, s.UF,
                                         a.Pessoa == pJuridica ? "2" : a.CNPJCPF.empty() ? "0" : "1",
                                         Documento(a.CNPJCPF), a.NomeAvalista, ""});
  if (titulo.PercentualMulta > 0)
    registros += "\r\n" + MontarRegistro(kRegistrosUnicred[2], {banco, "0001", "3", std::to_string(++fpQtdRegsLote),
                                                                 "R", "", movimento, "", DefineCodigoMulta(titulo), "",
                                                                 ValorMulta(titulo), ""});
  return registros;
}

// The CEP goes as its 8 digits: with its hyphen it would lose the last one.
void TRUViBancoUnicredRS::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  if (titulo.Mensagem.Count() > 1)
    throw ERUViBoleto("Remessa CNAB 400 do " + fpNome + ", " + IdentificacaoTitulo(titulo) +
                      ": mensagens além da primeira linha não cabem no registro de mensagens deste banco");
  std::string nossoNumero, digito;
  MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
  const std::string agencia = ZerosEsquerda(std::to_string(InteiroDef(rtl::OnlyNumber(c.Agencia()), 0)), 5);
  const std::string conta = ZerosEsquerda(std::to_string(InteiroDef(rtl::OnlyNumber(c.Conta()), 0)), 7);
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosUnicred[3],
      {"1", agencia, c.AgenciaDigito, conta, c.ContaDigito, "0",
       std::to_string(InteiroDef(rtl::Trim(titulo.Carteira()), 0)), agencia + conta + c.ContaDigito, titulo.SeuNumero,
       "091", "00", nossoNumero + digito, "0", "0", "", "0", "", movimento, titulo.NumeroDocumento,
       DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "0",
       DataCnab(titulo.DataDocumento, "ddmmyy"),
       ZerosEsquerda(rtl::Trim(titulo.Instrucao1), 2) + ZerosEsquerda(rtl::Trim(titulo.Instrucao2), 2),
       std::to_string(rtl::Round(titulo.ValorMoraJuros * 100.0L)), DataCnab(titulo.DataDesconto, "ddmmyy"),
       Centavos(titulo.ValorDesconto), nossoNumero, digito, "00", Centavos(titulo.ValorAbatimento),
       DefineTipoInscricaoSacado(titulo), Documento(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero, s.Bairro,
       rtl::OnlyNumber(s.CEP), s.Cidade, s.UF, "", std::to_string(remessa.Count() + 1)})));
}

}  // namespace boleto
