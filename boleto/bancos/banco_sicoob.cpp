#include "boleto/bancos/banco_sicoob.h"

#include <algorithm>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences ("Sicoob - Layout CNAB 240" note C044 and the CNAB 400 return). The
// reading, writing and description columns are independent: 20 reads as the protest
// cancellation but is written for the account debit.
constexpr TOcorrenciaBanco kOcorrenciasSicoob[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-CONFIRMAÇÃO ENTRADA TÍTULO"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-COMANDO RECUSADO"),
    Ocorrencia(4, toRetornoTransferenciaCarteiraEntrada, "04-TRANSFERENCIA DE CARTEIRA - ENTRADA"),
    Ocorrencia(5, toRetornoTransferenciaCarteiraBaixa, "05-LIQUIDAÇÃO SEM REGISTRO"),
    Ocorrencia(6, toRetornoLiquidado, "06-LIQUIDAÇÃO NORMAL"),
    {7, toRetornoRecebimentoInstrucaoConcederDesconto, toRetornoBaixaTransferenciaParaDesconto, {}},
    SoLeitura(8, toRetornoRecebimentoInstrucaoCancelarDesconto),
    Ocorrencia(9, toRetornoBaixaSimples, "09-BAIXA DE TÍTULO"),
    Ocorrencia(10, toRetornoBaixaSolicitada, "10-BAIXA SOLICITADA"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-TÍTULOS EM SER"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-ABATIMENTO CONCEDIDO"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-ABATIMENTO CANCELADO"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-ALTERAÇÃO DE VENCIMENTO"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-LIQUIDAÇÃO EM CARTÓRIO"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-LIQUIDAÇÃO APÓS BAIXA OU LIQUIDAÇÃO TÍTULO NÃO REGISTRADO"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO"),
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, toRetornoDebitoEmConta, "20-DÉBITO EM CONTA"},
    {21, toRetornoRecebimentoInstrucaoProtestar, toRetornoNomeSacadoAlterado, "21-ALTERAÇÃO DE NOME DO SACADO"},
    SoEscrita(22, toRetornoEnderecoSacadoAlterado, "22-ALTERAÇÃO DE ENDEREÇO SACADO"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-ENCAMINHADO A PROTESTO"),
    Ocorrencia(24, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24-SUSTAR PROTESTO"),
    Ocorrencia(25, toRetornoBaixaPorProtesto, "25-BAIXADO E PROTESTADO"),
    Ocorrencia(26, toRetornoInstrucaoRejeitada, "26-INSTRUÇÃO REJEITADA"),
    Ocorrencia(27, toRetornoDadosAlterados, "27-CONFIRMAÇÃO ALTERAÇÃO DADOS"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-DÉBITO DE TARIFAS/CUSTAS"),
    Ocorrencia(30, toRetornoAlteracaoDadosRejeitados, "30-ALTERAÇÃO DADOS REJEITADA"),
    Ocorrencia(33, toRetornoAcertoDadosRateioCredito, "33-CONFIRMAÇÃO DA ALTERAÇÃO DOS DADOS DO RATEIO DE CRÉDITO"),
    Ocorrencia(37, toRetornoEmailSMSRejeitado, "37-ENVIO DE E-MAIL/SMS REJEITADO"),
    Ocorrencia(38, toRetornoAlterarPrazoLimiteRecebimento, "38-CONFIRMAÇÃO DE ALTERAÇÃO DO PRAZO LIMITE DE RECEBIMENTO"),
    Ocorrencia(39, toRetornoDispensarPrazoLimiteRecebimento, "39-CONFIRMAÇÃO DE DISPENSA DE PRAZO LIMITE DE RECEBIMENTO"),
    SoLeitura(40, toRetornoRecebimentoInstrucaoAlterarTipoCobranca),
    SoLeitura(42, toRetornoRecebimentoInstrucaoAlterarTipoCobranca),
    SoLeitura(43, toRetornoRecebimentoInstrucaoAlterarTipoCobranca),
    SoLeitura(44, toRetornoChequeDevolvido),
    SoLeitura(45, toRetornoChequeCompensado),
    Ocorrencia(48, toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca, "48-CONFIRMAÇÃO INSTR. TRANSFERENCIA DE CARTEIRA"),
    Ocorrencia(50, toRetornoTituloPagoEmCheque, "50-TÍTULO PAGO COM CHEQUE PENDENTE DE LIQUIDAÇÃO"),
    Ocorrencia(51, toRetornoTarifaMensalRefEntradasBancosCorrespCarteira, "51-TÍTULO DDA RECONHECIDO PELO PAGADOR"),
    Ocorrencia(52, toRetornoTarifaMensalBaixasCarteira, "52-TÍTULO DDA NÃO RECONHECIDO PELO PAGADOR"),
    Ocorrencia(53, toRetornoTarifaMensalBaixasBancosCorrespCarteira, "53-TÍTULO DDA RECUSADO PELO CIP"),
    Ocorrencia(54, toRetornoBaixaTituloNegativadoSemProtesto, "54-CONFIRMAÇÃO DA INSTRUÇÃO DE BAIXA/CANCELAMENTO DE TÍTULO NEGATIVADO SEM PROTESTO"),
    Ocorrencia(55, toRetornoConfirmacaoPedidoDispensaMulta, "55-CONFIRMAÇÃO DE PEDIDO DE DISPENSA DE MULTA"),
    Ocorrencia(56, toRetornoConfirmacaoPedidoCobrancaMulta, "56-CONFIRMAÇÃO DO PEDIDO DE COBRANÇA DE MULTA"),
    SoLeitura(60, toRetornoJurosDispensados),
    Ocorrencia(80, toRetornoConfirmacaoRecebPedidoNegativacao, "80-CONFIRMAÇÃO DA INSTRUÇÃO DE NEGATIVAÇÃO"),
    SoEscrita(96, toRetornoDespesasProtesto, "96-DESPESAS DE PROTESTO"),
    SoEscrita(97, toRetornoDespesasSustacaoProtesto, "97-DESPESAS DE SUSTAÇÃO DE PROTESTO"),
    {98, toRetornoProtestado, toRetornoDebitoCustasAntecipadas, "98-DESPESAS DE CUSTAS ANTECIPADAS"},
    SoLeitura(99, toRetornoRegistroRecusado),
};

constexpr TTabelaOcorrencias kOcorrencias{
    .Comum = kOcorrenciasSicoob,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

// Movement codes read back; the CNAB writers have tables of their own.
constexpr TOcorrenciaBanco kMovimentos[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(8, toRemessaAlterarNumeroControle),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(10, toRemessaCancelarInstrucaoProtestoBaixa),
    Ocorrencia(11, toRemessaDispensarJuros),
    Ocorrencia(12, toRemessaAlterarDadosPagador),
    Ocorrencia(31, toRemessaOutrasOcorrencias),
    Ocorrencia(34, toRemessaBaixaporPagtoDiretoCedente),
};

constexpr TTabelaOcorrencias kMovimentosLidos{
    .Comum = kMovimentos,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDados{
    .Nome = "SICOOB",
    .Numero = 756,
    .TamanhoMaximoNossoNum = 9,
    .TamanhoConta = 12,
    .TamanhoCarteira = 1,
    .LayoutVersaoArquivo = 81,
    .LayoutVersaoLote = 40,
    .CodigosMoraAceitos = "0123",
    .Ocorrencias = &kOcorrencias,
    .MovimentosLidos = &kMovimentosLidos,
};

// The file layout version that selects the long own number (8 digits, no check digit).
constexpr int kLayoutNossoNumeroLongo = 810;
// The version whose check digit weighs only the first 6 characters of the own number.
constexpr int kLayoutDigitoSeisPrimeiros = -81;

// Rejection texts where Sicoob's wording differs from the FEBRABAN table. There is no
// motive 90 (its text joined motive 89) and no 100; 101 to 109 and 201 to 205 are the
// letter codes A1 to A9 and B1 to B5.
constexpr TMotivo kRejeicaoSicoob[] = {
    {0, "Outros Motivos"},
    {37, "ódigo para Protesto Inválido"},
    {89, "e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto ‘90’= e-mail devolvido - caixa postal cheia"},
    {104, "Pagador DDA"},
};

constexpr TMotivo kTarifasSicoob[] = {
    {7, "Tarifa de Envio de Duplicata ao Pagador"},
    {20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
};

// A digit string or rtl::EConvertError, as the number conversion of the manual's rule.
int ValorDigito(char c) {
  if (c < '0' || c > '9') throw rtl::EConvertError("'" + std::string(1, c) + "' is not a valid integer value");
  return c - '0';
}

std::string MotivoRejeicao(int motivo) {
  if (const TMotivo* m = ProcurarMotivo(kRejeicaoSicoob, motivo)) return std::string(m->Texto);
  if (motivo >= 1 && motivo <= 99 && motivo != 90)
    if (const TMotivo* m = ProcurarMotivo(kMotivosRejeicaoFebraban, motivo)) return std::string(m->Texto);
  const char letra = motivo >= 101 && motivo <= 109 ? 'A' : motivo >= 201 && motivo <= 205 ? 'B' : 0;
  if (letra) {
    const std::string codigo = std::string(1, letra) + std::to_string(motivo % 100);
    if (const TMotivoLetra* m = ProcurarMotivo(kMotivosRejeicaoFebrabanLetras, codigo))
      return std::string(m->Texto);
  }
  return "";
}

}  // namespace

TRUViBancoSicoob::TRUViBancoSicoob(TRUViBanco& owner) : TRUViBancoClass(owner, kDados) {}

int TRUViBancoSicoob::CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string&,
                                                   const std::string&) {
  const int c = InteiroDef(carteira, 0);
  if (c >= 1 && c <= 5)
    fpTamanhoMaximoNossoNum = fpLayoutVersaoArquivo == kLayoutNossoNumeroLongo ? 8 : 7;
  else if (c == 9)
    fpTamanhoMaximoNossoNum = 9;
  else
    fpTamanhoMaximoNossoNum = 7;
  return fpTamanhoMaximoNossoNum;
}

// Agency (4), issuer code (10) and own number (7) weighed from the left with 3, 1, 9, 7;
// the digit is 11 − (sum mod 11), 0 above 9.
std::string TRUViBancoSicoob::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  if (fpLayoutVersaoArquivo == kLayoutNossoNumeroLongo) return "";
  const std::string nossoNumero = titulo.NossoNumero();
  const std::string parte = fpLayoutVersaoArquivo == kLayoutDigitoSeisPrimeiros
                                ? ZerosEsquerda(rtl::Copy(nossoNumero, 1, 6), 7)
                                : ZerosEsquerda(rtl::Trim(SemZerosEsquerda(nossoNumero)), 7);
  const std::string sequencia =
      ZerosEsquerda(Cedente().Agencia(), 4) + ZerosEsquerda(Cedente().CodigoCedente, 10) + parte;
  constexpr int kPesos[] = {3, 1, 9, 7};
  int soma = 0;
  for (std::size_t i = 0; i < sequencia.size(); ++i) soma += ValorDigito(sequencia[i]) * kPesos[i % 4];
  const int digito = 11 - soma % 11;
  return std::to_string(digito > 9 ? 0 : digito);
}

std::string TRUViBancoSicoob::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  const std::string nossoNumero = titulo.NossoNumero();
  if (fpLayoutVersaoArquivo == kLayoutNossoNumeroLongo) return nossoNumero;
  return ZerosEsquerda(SemZerosEsquerda(nossoNumero), fpTamanhoMaximoNossoNum) + "-" +
         CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoSicoob::MontarCampoCodigoCedente(TRUViTitulo&) {
  const std::string& codigo = Cedente().CodigoCedente;
  const std::string inicio = codigo.empty() ? "" : codigo.substr(0, codigo.size() - 1);
  return Cedente().Agencia() + "/" + inicio + "-" + rtl::RightStr(codigo, 1);
}

// Barcode positions 20-44: carteira (1), agency (4), then for carteiras 1 and 3 modality (2),
// issuer code (7), own number and digit (8), instalment (3); for carteira 9 transmission
// code (9), own number and digit (9), modality (2).
std::string TRUViBancoSicoob::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const std::string composto = SemZerosEsquerda(titulo.NossoNumero()) + CalcularDigitoVerificador(titulo);
  const std::string& carteira = titulo.Carteira();
  if (carteira != "1" && carteira != "3" && carteira != "9")
    throw rtl::Exception("Carteira Inválida.\r\nUtilize \"1\" ou \"3\" ou \"9\".");
  const TRUViCedente& cedente = Cedente();
  std::string campo = carteira + ZerosEsquerda(rtl::OnlyNumber(cedente.Agencia()), 4);
  if (carteira == "9") {
    const std::string transmissao =
        cedente.CodigoTransmissao.empty() ? cedente.CodigoCedente : cedente.CodigoTransmissao;
    return campo + ZerosEsquerda(rtl::Trim(transmissao), 9) + ZerosEsquerda(composto.substr(0, 9), 9) +
           ZerosEsquerda(rtl::Trim(cedente.Modalidade), 2);
  }
  return campo + ZerosEsquerda(rtl::Trim(cedente.Modalidade), 2) +
         ZerosEsquerda(rtl::Trim(cedente.CodigoCedente), 7) + ZerosEsquerda(composto.substr(0, 8), 8) +
         rtl::IntToStrZero(std::max(titulo.Parcela, 1), 3);
}

std::string TRUViBancoSicoob::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  std::string texto;
  switch (tipo) {
    case toRetornoAlteracaoDadosRejeitados:
    case toRetornoInstrucaoRejeitada:
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado:
      texto = MotivoRejeicao(codMotivo);
      break;
    case toRetornoBaixaPorProtesto:
    case toRetornoBaixaSimples:
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoTransferenciaCarteira:
      if (const TMotivo* m = ProcurarMotivo(kCanaisLiquidacaoFebraban, codMotivo)) texto = m->Texto;
      break;
    case toRetornoDebitoTarifas:
      if (const TMotivo* m = ProcurarMotivo(kTarifasSicoob, codMotivo))
        texto = m->Texto;
      else if (const TMotivo* f = ProcurarMotivo(kMotivosTarifaFebraban, codMotivo))
        texto = f->Texto;
      break;
    default:
      return "";
  }
  // An unlisted motive is written with two digits, a longer number keeping its first two.
  return texto.empty() ? rtl::IntToStrZero(codMotivo, 2).substr(0, 2) + " - Outros Motivos" : texto;
}

}  // namespace boleto

// --- CNAB 240 and 400 -------------------------------------------------------------------

namespace boleto {

namespace {

// File header, CNAB 240 — Sicoob's collection layout, version 081.
constexpr TCampoCnab kHeaderArquivo240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 32, '9', "Número de inscrição da empresa"},
    {33, 52, 'X', "Código do convênio no banco"},
    {53, 53, '9', "Prefixo da agência"},
    {54, 57, '9', "Agência mantenedora da conta"},
    {58, 58, 'X', "Dígito verificador da agência"},
    {59, 70, '9', "Número da conta corrente"},
    {71, 71, 'X', "Dígito verificador da conta"},
    {72, 72, 'X', "Dígito verificador da agência/conta"},
    {73, 102, 'X', "Nome da empresa"},
    {103, 132, 'X', "Nome do banco"},
    {133, 142, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {143, 143, '9', "Código remessa/retorno"},
    {144, 151, '9', "Data de geração do arquivo"},
    {152, 157, '9', "Hora de geração do arquivo"},
    {158, 163, '9', "Número sequencial do arquivo"},
    {164, 166, '9', "Número da versão do layout do arquivo"},
    {167, 171, '9', "Densidade de gravação do arquivo"},
    {172, 240, 'X', "Uso reservado do banco, da empresa e FEBRABAN"},
};

// Batch header, CNAB 240 — same layout, batch version 040.
constexpr TCampoCnab kHeaderLote240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 9, 'X', "Tipo de operação"},
    {10, 11, '9', "Tipo de serviço"},
    {12, 13, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {14, 16, '9', "Número da versão do layout do lote"},
    {17, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 33, '9', "Número de inscrição da empresa"},
    {34, 53, 'X', "Código do convênio no banco"},
    {54, 54, '9', "Prefixo da agência"},
    {55, 58, '9', "Agência mantenedora da conta"},
    {59, 59, '9', "Dígito verificador da agência"},
    {60, 71, '9', "Número da conta corrente"},
    {72, 72, '9', "Dígito verificador da conta"},
    {73, 73, 'X', "Dígito verificador da agência/conta"},
    {74, 103, 'X', "Nome da empresa"},
    {104, 183, 'X', "Mensagens 1 e 2"},
    {184, 191, '9', "Número remessa/retorno"},
    {192, 199, '9', "Data de gravação remessa/retorno"},
    {200, 207, '9', "Data do crédito"},
    {208, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment P, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoP240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Prefixo da agência"},
    {19, 22, '9', "Agência mantenedora da conta"},
    {23, 23, '9', "Dígito verificador da agência"},
    {24, 35, '9', "Número da conta corrente"},
    {36, 36, '9', "Dígito verificador da conta"},
    {37, 37, 'X', "Dígito verificador da agência/conta"},
    {38, 47, '9', "Nosso número com dígito"},
    {48, 49, '9', "Número da parcela"},
    {50, 51, '9', "Modalidade"},
    {52, 52, '9', "Tipo de formulário"},
    {53, 57, 'X', "Brancos"},
    {58, 58, 'X', "Código da carteira"},
    {59, 59, '9', "Forma de cadastramento do título no banco"},
    {60, 60, 'X', "Tipo de documento"},
    {61, 61, 'X', "Identificação da emissão do boleto"},
    {62, 62, '9', "Identificação da distribuição"},
    {63, 77, 'X', "Número do documento de cobrança"},
    {78, 85, '9', "Data de vencimento do título"},
    {86, 100, '9', "Valor nominal do título"},
    {101, 105, '9', "Agência encarregada da cobrança"},
    {106, 106, 'X', "Dígito verificador da agência"},
    {107, 108, 'X', "Espécie do título"},
    {109, 109, 'X', "Identificação de título aceito/não aceito"},
    {110, 117, '9', "Data da emissão do título"},
    {118, 118, 'X', "Código do juros de mora"},
    {119, 126, '9', "Data do juros de mora"},
    {127, 141, '9', "Juros de mora por dia/taxa"},
    {142, 142, '9', "Código do desconto 1"},
    {143, 150, '9', "Data do desconto 1"},
    {151, 165, '9', "Valor/percentual a ser concedido"},
    {166, 180, '9', "Valor do IOF a ser recolhido"},
    {181, 195, '9', "Valor do abatimento"},
    {196, 220, 'X', "Identificação do título na empresa"},
    {221, 221, '9', "Código para protesto"},
    {222, 223, '9', "Número de dias para protesto"},
    {224, 224, '9', "Código para baixa/devolução"},
    {225, 227, 'X', "Número de dias para baixa/devolução"},
    {228, 229, '9', "Código da moeda"},
    {230, 239, '9', "Número do contrato da operação de crédito"},
    {240, 240, 'X', "Uso livre banco/empresa"},
};

// Segment Q, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoQ240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Tipo de inscrição do pagador"},
    {19, 33, '9', "Número de inscrição do pagador"},
    {34, 73, 'X', "Nome do pagador"},
    {74, 113, 'X', "Endereço do pagador"},
    {114, 128, 'X', "Bairro do pagador"},
    {129, 136, '9', "CEP do pagador"},
    {137, 151, 'X', "Cidade do pagador"},
    {152, 153, 'X', "Unidade da federação do pagador"},
    {154, 154, 'X', "Tipo de inscrição do sacador/avalista"},
    {155, 169, '9', "Número de inscrição do sacador/avalista"},
    {170, 199, 'X', "Nome do sacador/avalista"},
    {200, 209, 'X', "Brancos"},
    {210, 212, '9', "Código do banco correspondente na compensação"},
    {213, 240, 'X', "Nosso número no banco correspondente e uso FEBRABAN"},
};

// Segment R, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoR240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Código do desconto 2"},
    {19, 26, '9', "Data do desconto 2"},
    {27, 41, '9', "Valor/percentual a ser concedido"},
    {42, 42, '9', "Código do desconto 3"},
    {43, 50, '9', "Data do desconto 3"},
    {51, 65, '9', "Valor/percentual a ser concedido"},
    {66, 66, '9', "Código da multa"},
    {67, 74, '9', "Data da multa"},
    {75, 89, '9', "Valor/percentual a ser aplicado"},
    {90, 199, 'X', "Informação ao pagador e mensagens 3 e 4"},
    {200, 207, '9', "Data limite de pagamento"},
    {208, 210, '9', "Código do banco da conta do débito"},
    {211, 215, '9', "Agência da conta do débito"},
    {216, 216, 'X', "Dígito da agência do débito"},
    {217, 228, '9', "Conta corrente para débito"},
    {229, 230, 'X', "Dígitos da conta do débito"},
    {231, 231, '9', "Aviso para débito automático"},
    {232, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment S, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoS240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Tipo de impressão"},
    {19, 58, 'X', "Mensagem 5"},
    {59, 98, 'X', "Mensagem 6"},
    {99, 138, 'X', "Mensagem 7"},
    {139, 178, 'X', "Mensagem 8"},
    {179, 218, 'X', "Mensagem 9"},
    {219, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Header (type 0), CNAB 400 — Sicoob's collection layout.
constexpr TCampoCnab kHeader400[] = {
    {1, 1, '9', "Identificação do registro header"},
    {2, 2, '9', "Tipo de operação"},
    {3, 9, 'X', "Identificação por extenso do tipo de operação"},
    {10, 11, '9', "Identificação do tipo de serviço"},
    {12, 19, 'X', "Identificação por extenso do tipo de serviço"},
    {20, 26, 'X', "Complemento do registro"},
    {27, 30, 'B', "Prefixo da cooperativa"},
    {31, 31, 'B', "Dígito verificador do prefixo"},
    {32, 40, '9', "Código do cliente/beneficiário"},
    {41, 46, 'X', "Complemento do registro"},
    {47, 76, 'B', "Nome do beneficiário"},
    {77, 94, 'X', "Identificação do banco"},
    {95, 100, '9', "Data da gravação da remessa"},
    {101, 107, '9', "Sequencial da remessa"},
    {108, 394, 'X', "Complemento do registro"},
    {395, 400, '9', "Sequencial do registro"},
};

// Transaction record (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe400[] = {
    {1, 1, '9', "Identificação do registro detalhe"},
    {2, 3, '9', "Tipo de inscrição do beneficiário"},
    {4, 17, 'B', "Número do CPF/CNPJ do beneficiário"},
    {18, 21, '9', "Prefixo da cooperativa"},
    {22, 22, '9', "Dígito verificador do prefixo"},
    {23, 30, '9', "Conta corrente"},
    {31, 31, 'B', "Dígito verificador da conta"},
    {32, 37, '9', "Número do convênio de cobrança do beneficiário"},
    {38, 62, 'X', "Número de controle do participante"},
    {63, 74, '9', "Nosso número"},
    {75, 76, '9', "Número da parcela"},
    {77, 78, '9', "Grupo de valor"},
    {79, 85, 'X', "Complemento do registro"},
    {86, 88, '9', "Indicativo de mensagem ou sacador/avalista"},
    {89, 89, '9', "Prefixo do título"},
    {90, 94, '9', "Variação da carteira"},
    {95, 95, '9', "Conta caução"},
    {96, 101, '9', "Número do contrato garantia e borderô"},
    {102, 105, 'X', "Complemento do registro"},
    {106, 106, '9', "Tipo de emissão"},
    {107, 108, '9', "Carteira/modalidade"},
    {109, 110, '9', "Comando/movimento"},
    {111, 120, 'X', "Seu número/número atribuído pela empresa"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Número do banco"},
    {143, 146, '9', "Prefixo da cooperativa"},
    {147, 147, 'B', "Dígito verificador do prefixo"},
    {148, 149, 'X', "Espécie do título"},
    {150, 150, '9', "Aceite do título"},
    {151, 156, '9', "Data de emissão do título"},
    {157, 158, '9', "Primeira instrução codificada"},
    {159, 160, '9', "Segunda instrução codificada"},
    {161, 166, '9', "Taxa de mora mês"},
    {167, 172, '9', "Taxa de multa"},
    {173, 173, '9', "Tipo de distribuição"},
    {174, 179, '9', "Data primeiro desconto"},
    {180, 192, '9', "Valor primeiro desconto"},
    {193, 193, '9', "Código da moeda"},
    {194, 205, '9', "Quantidade de moeda variável"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do pagador"},
    {221, 234, '9', "Número do CNPJ ou CPF do pagador"},
    {235, 274, 'X', "Nome do pagador"},
    {275, 311, 'X', "Endereço do pagador"},
    {312, 326, 'X', "Bairro do pagador"},
    {327, 334, 'X', "CEP do pagador"},
    {335, 349, 'X', "Cidade do pagador"},
    {350, 351, 'X', "UF do pagador"},
    {352, 391, 'X', "Observações/mensagem ou sacador/avalista"},
    {392, 393, '9', "Número de dias para protesto"},
    {394, 394, 'X', "Complemento do registro"},
    {395, 400, '9', "Sequencial do registro"},
};

// Trailer (type 9), CNAB 400 — same layout.
constexpr TCampoCnab kTrailer400[] = {
    {1, 1, '9', "Identificação do registro trailer"},
    {2, 394, 'X', "Complemento do registro"},
    {395, 400, '9', "Sequencial do registro"},
};

constexpr TRegistroCnab kRegistros[] = {
    {"Header de arquivo", 240, Marca240('0'), kHeaderArquivo240},
    {"Header de lote", 240, Marca240('1'), kHeaderLote240},
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoP240},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQ240},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoR240},
    {"Segmento S", 240, Marca240('3', 'S'), kSegmentoS240},
    // The trailers keep the FEBRABAN positions.
    {"Trailer de lote", 240, Marca240('5'), kTrailerLoteFebraban240},
    {"Trailer de arquivo", 240, Marca240('9'), kTrailerArquivoFebraban240},
    {"Header", 400, Marca400('0'), kHeader400},
    {"Transação", 400, Marca400('1'), kDetalhe400},
    {"Trailer", 400, Marca400('9'), kTrailer400},
};
const TRegistroCnab& kRegHeaderArquivo240 = kRegistros[0];
const TRegistroCnab& kRegHeaderLote240 = kRegistros[1];
const TRegistroCnab& kRegP240 = kRegistros[2];
const TRegistroCnab& kRegQ240 = kRegistros[3];
const TRegistroCnab& kRegR240 = kRegistros[4];
const TRegistroCnab& kRegS240 = kRegistros[5];
const TRegistroCnab& kRegTrailerLote240 = kRegistros[6];
const TRegistroCnab& kRegTrailerArquivo240 = kRegistros[7];
const TRegistroCnab& kRegHeader400 = kRegistros[8];
const TRegistroCnab& kRegDetalhe400 = kRegistros[9];
const TRegistroCnab& kRegTrailer400 = kRegistros[10];

std::string Movimento240(TRUViTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaConcederDesconto: return "07";
    case toRemessaCancelarDesconto: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtestoBaixa: return "10";
    case toRemessaCancelarInstrucaoProtesto: return "11";
    case toRemessaAlterarJurosMora: return "12";
    case toRemessaDispensarJuros: return "13";
    case toRemessaAlterarMulta: return "14";
    case toRemessaDispensarMulta: return "15";
    case toRemessaAlterarPrazoLimiteRecebimento: return "19";
    case toRemessaDispensarPrazoLimiteRecebimento: return "20";
    case toRemessaAlterarDadosPagador: return "23";
    case toRemessaOutrasOcorrencias:
    case toRemessaAlterarOutrosDados: return "31";
    case toRemessaNegativacaoSemProtesto: return "45";
    default: return "01";
  }
}

std::string Movimento400(TRUViTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaAlterarNumeroControle: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtestoBaixa: return "10";
    case toRemessaDispensarJuros: return "11";
    case toRemessaAlterarDadosPagador: return "12";
    case toRemessaOutrasOcorrencias:
    case toRemessaAlterarOutrosDados: return "31";
    case toRemessaBaixaporPagtoDiretoCedente: return "34";
    default: return "01";
  }
}

// The especie codes of segment P (compared exactly) and of the CNAB 400 record.
constexpr TEspecieBanco kEspecies240[] = {
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"},
    {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"}, {"NPR", "13"}, {"TM", "14"},
    {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"}, {"AP", "20"}, {"ME", "21"},
    {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"BDP", "32"},
};
constexpr TEspecieBanco kEspecies400[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"},
                                          {"CS", "04"}, {"ND", "11"}, {"DS", "12"}};

std::string Especie240(const std::string& especie) {
  const TEspecieBanco* e = ProcurarEspecie(kEspecies240, especie);
  return e ? std::string(e->Codigo) : "99";
}

// Any other especie is written as it stands.
std::string Especie400(const std::string& especieDoc) {
  const std::string especie = rtl::Trim(especieDoc);
  const TEspecieBanco* e = ProcurarEspecie(kEspecies400, especie);
  return e ? std::string(e->Codigo) : especie;
}

std::string Inscricao(const TRUViCedente& c) { return c.TipoInscricao == pFisica ? "1" : "2"; }

std::string OuZero(const std::string& s) { return s.empty() ? "0" : s; }

// The first `n` characters of `s` (a text for a left-filled field, which refuses longer ones).
std::string PrimeirosSicoob(const std::string& s, int n) { return rtl::UTF8Copy(s, 1, n); }

}  // namespace

std::span<const TRegistroCnab> TRUViBancoSicoob::RegistrosCnab() const { return kRegistros; }

std::string TRUViBancoSicoob::GerarRegistroHeader240(int numeroRemessa) {
  FNumeroSequencialRegistroNoLote = 0;
  fpValorTotalDocs = 0;
  const TRUViCedente& c = Cedente();
  const rtl::TDateTime agora = Agora();
  // Both forms of the own number are the file layout 081.
  const int versao = fpLayoutVersaoArquivo == kLayoutNossoNumeroLongo || fpLayoutVersaoArquivo == kLayoutDigitoSeisPrimeiros
                         ? 81
                         : fpLayoutVersaoArquivo;
  const std::string documento = Documento(c.CNPJCPF());
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  const std::string conta = rtl::OnlyNumber(c.Conta());
  const std::string remessa = rtl::OnlyNumber(std::to_string(numeroRemessa));
  const std::string arquivo = MontarRegistro(kRegHeaderArquivo240,
                        {"756", "0000", "0", "", Inscricao(c), documento, c.Convenio, "0", agencia,
                         OuZero(c.AgenciaDigito), conta, OuZero(c.ContaDigito), OuZero(c.DigitoVerificadorAgenciaConta),
                         c.NomeCedente, "SICOOB", "", "1", DataCnab(agora, "ddmmyyyy"),
                         rtl::FormatDateTime("hhnnss", agora), remessa, std::to_string(versao), "00000", ""});
  return arquivo + "\r\n" +
         MontarRegistro(kRegHeaderLote240,
                        {"756", "0001", "1", "R", "01", "", std::to_string(fpLayoutVersaoLote), "", Inscricao(c),
                         documento, "", "0", agencia, c.AgenciaDigito, conta, c.ContaDigito, "", c.NomeCedente, "",
                         remessa, DataCnab(agora, "ddmmyyyy"), "0", ""});
}

std::string TRUViBancoSicoob::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  TRUViSacado& s = titulo.Sacado;
  const std::string campoNossoNumero = NossoNumeroSemHifen(*this, titulo);
  std::string mensagem;
  for (const std::string& linha : titulo.Mensagem)
    mensagem += rtl::StringReplace(rtl::StringReplace(linha, "\r", "", rtl::rfReplaceAll), "\n", "", rtl::rfReplaceAll);
  const std::string movimento = Movimento240(titulo.OcorrenciaOriginal.Tipo);
  const std::string emissao = CodigoEmissao240(c.ResponEmissao);
  PessoaPeloDocumento(s);

  std::string codigoProtesto;
  switch (titulo.CodigoNegativacao) {
    case cnProtestarCorrido: codigoProtesto = "1"; break;
    case cnProtestarUteis: codigoProtesto = "2"; break;
    case cnNegativar: codigoProtesto = "8"; break;
    default: codigoProtesto = titulo.TipoDiasProtesto == diUteis ? "2" : "1"; break;
  }
  const int dias = codigoProtesto == "8" ? titulo.DiasDeNegativacao : titulo.DiasDeProtesto;
  const std::string protesto = dias > 0 ? codigoProtesto : "3";
  const std::string diasProtesto = dias > 0 ? std::to_string(dias) : "0";

  const bool comJuros = titulo.ValorMoraJuros > 0;
  if (titulo.CodigoMora().empty()) {
    titulo.SetCodigoMora("0");
    if (comJuros && titulo.CodigoMoraJuros == cjValorDia) titulo.SetCodigoMora("1");
    if (comJuros && titulo.CodigoMoraJuros == cjTaxaMensal) titulo.SetCodigoMora("2");
  }
  if (!comJuros) titulo.SetCodigoMora("0");
  const std::string codigoMora = titulo.CodigoMora();
  const std::string dataMora = comJuros && titulo.DataMoraJuros > 0 ? DataCnab(titulo.DataMoraJuros, "ddmmyyyy") : "0";
  const std::string valorMora = codigoMora == "0" ? "0" : Centavos(titulo.ValorMoraJuros);
  const std::string desconto = titulo.ValorDesconto > rtl::Currency(0) ? Centavos(titulo.ValorDesconto) : "0";
  const std::string dataDesconto = titulo.ValorDesconto > rtl::Currency(0) && titulo.DataDesconto > 0
                                       ? DataCnab(titulo.DataDesconto, "ddmmyyyy")
                                       : "0";
  const std::string modalidade = rtl::Trim(c.Modalidade).empty() ? "02" : c.Modalidade;
  fpValorTotalDocs += titulo.ValorDocumento().ToDouble();

  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  const std::string conta = rtl::OnlyNumber(c.Conta());
  const auto seq = [this] { return std::to_string(++FNumeroSequencialRegistroNoLote); };
  std::string registros = MontarRegistro(
      kRegP240,
      {"756", "0001", "3", seq(), "P", "", movimento, "0", agencia, c.AgenciaDigito, conta, c.ContaDigito, "",
       campoNossoNumero, std::to_string(titulo.Parcela == 0 ? 1 : titulo.Parcela), modalidade, "4", "",
       titulo.Carteira() == "9" ? "1" : titulo.Carteira(), "0", "", emissao, titulo.CarteiraEnvio != tceCedente ? "1" : "2",
       titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyyyy"), Centavos(titulo.ValorDocumento()), "00000", "",
       Especie240(titulo.EspecieDoc), titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyyyy"),
       codigoMora, dataMora, valorMora, TipoDescontoToString(titulo.TipoDesconto), dataDesconto, desconto,
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), titulo.SeuNumero, protesto, diasProtesto, "0", "",
       "09", rtl::OnlyNumber(c.Operacao), ""});

  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  const std::string pessoa = s.Pessoa == pFisica ? "1" : s.Pessoa == pJuridica ? "2" : "9";
  std::string avalista;
  if (rtl::Trim(a.CNPJCPF).empty())
    avalista = "0";
  else if (a.Pessoa != pNenhum)
    avalista = a.Pessoa == pFisica ? "1" : a.Pessoa == pJuridica ? "2" : "9";
  registros += "\r\n" + MontarRegistro(kRegQ240, {"756", "0001", "3", seq(), "Q", "", movimento, pessoa,
                                                  Documento(s.CNPJCPF), s.NomeSacado,
                                                  s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro,
                                                  rtl::OnlyNumber(s.CEP), s.Cidade, s.UF, avalista,
                                                  Documento(a.CNPJCPF), a.NomeAvalista, "", "000", ""});

  const bool desconto2 = titulo.ValorDesconto2 > rtl::Currency(0);
  const bool comMulta = titulo.PercentualMulta > 0;
  registros += "\r\n" +
               MontarRegistro(kRegR240,
                              {"756", "0001", "3", seq(), "R", "", movimento, TipoDescontoToString(titulo.TipoDesconto2),
                               desconto2 && titulo.DataDesconto2 > 0 ? DataCnab(titulo.DataDesconto2, "ddmmyyyy") : "0",
                               desconto2 ? Centavos(titulo.ValorDesconto2) : "0", "0", "0", "0",
                               comMulta ? (titulo.MultaValorFixo ? "1" : "2") : "0",
                               comMulta && titulo.DataMulta > 0 ? DataCnab(titulo.DataMulta, "ddmmyyyy") : "0",
                               comMulta ? Centavos(titulo.PercentualMulta) : "0", "",
                               titulo.DataLimitePagto > 0 ? DataCnab(titulo.DataLimitePagto, "ddmmyyyy") : "0", "000",
                               "00000", "", "0", "", "0", ""});

  const auto parte = [&](int i) { return rtl::UTF8Copy(mensagem, 1 + 40 * i, 40); };
  registros += "\r\n" + MontarRegistro(kRegS240, {"756", "0001", "3", seq(), "S", "", movimento, "3", parte(0), parte(1),
                                                  parte(2), parte(3), parte(4), ""});
  return registros;
}

std::string TRUViBancoSicoob::GerarRegistroTrailler240(rtl::TStringList& remessa) {
  const int n = remessa.Count();
  std::string registros =
      MontarRegistro(kRegTrailerLote240, {"756", "0001", "5", "", std::to_string(4 * n - 2), std::to_string(n - 1),
                                          Centavos(fpValorTotalDocs), "0", "0", "0", "0", "0", "0", "", ""});
  registros += "\r\n" + MontarRegistro(kRegTrailerArquivo240, {"756", "9999", "9", "", "1", std::to_string(4 * n), "0", ""});
  fpValorTotalDocs = 0;
  return registros;
}

void TRUViBancoSicoob::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegHeader400, {"0", "1", "REMESSA", "01", "COBRANÇA", "", rtl::OnlyNumber(c.Agencia()), c.AgenciaDigito,
                      rtl::Trim(c.CodigoCedente), "", PrimeirosSicoob(c.NomeCedente, 30), "756BANCOOBCED",
                      DataCnab(Agora(), "ddmmyy"), std::to_string(numeroRemessa), "", "1"})));
}

void TRUViBancoSicoob::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  if (titulo.Carteira().empty()) throw rtl::Exception("Carteira Inválida.\r\n");
  const TRUViCedente& c = Cedente();
  const std::string digito = CalcularDigitoVerificador(titulo);
  const TRUViSacado& s = titulo.Sacado;
  const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
  std::string mensagem;
  for (const std::string& linha : titulo.Mensagem) mensagem += rtl::Trim(linha);
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegDetalhe400,
      {"1", c.TipoInscricao == pJuridica ? "02" : "01", Documento(c.CNPJCPF()), agencia, c.AgenciaDigito,
       rtl::RightStr(rtl::OnlyNumber(c.Conta()), 8), c.ContaDigito, "0", rtl::Trim(titulo.SeuNumero),
       titulo.NossoNumero() + digito, std::to_string(std::max(titulo.Parcela, 1)), "0", "", "0", "0", "0", "0", "0", "",
       c.ResponEmissao == tbCliEmite ? "2" : "1", rtl::Trim(c.Modalidade), Movimento400(titulo.OcorrenciaOriginal.Tipo),
       rtl::Trim(titulo.NumeroDocumento), DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()),
       "756", agencia, c.AgenciaDigito, Especie400(titulo.EspecieDoc), titulo.Aceite == atSim ? "1" : "0",
       DataCnab(titulo.DataDocumento, "ddmmyy"), ZerosEsquerda(rtl::Trim(titulo.Instrucao1), 2),
       ZerosEsquerda(rtl::Trim(titulo.Instrucao2), 2), std::to_string(rtl::Round(titulo.ValorMoraJuros * 10000.0L)),
       std::to_string(rtl::Round(titulo.PercentualMulta * 10000.0L)), titulo.CarteiraEnvio == tceCedente ? "2" : "1",
       DataCnab(titulo.DataDesconto, "ddmmyy"), Centavos(titulo.ValorDesconto), "9", "0", "0", pessoa,
       Documento(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero, s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade,
       s.UF, rtl::UTF8Copy(mensagem, 1, 40), std::to_string(titulo.DiasDeProtesto), "",
       std::to_string(remessa.Count() + 1)})));
}

void TRUViBancoSicoob::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegTrailer400, {"9", "", std::to_string(remessa.Count() + 1)}));
}

void TRUViBancoSicoob::LerNossoNumero(TRUViTitulo& titulo, std::string_view linha, int coluna) {
  const bool longo = Boleto().LerNossoNumeroCompleto || fpLayoutVersaoArquivo == kLayoutNossoNumeroLongo;
  const TRestaurar<int> restaura(fpLayoutVersaoArquivo);
  fpLayoutVersaoArquivo = longo ? kLayoutNossoNumeroLongo : 81;
  titulo.SetNossoNumero(Texto(linha, coluna, coluna + (longo ? 7 : 6)));
}

void TRUViBancoSicoob::LerRetorno240(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Coluna(header, 1, 3) != "756") RetornoDeOutroBanco();
  const std::string_view lote = retorno[1];
  TRUViCedente& cedente = Cedente();
  if (boleto.LeCedenteRetorno) cedente.TipoInscricao = Coluna(lote, 18, 18) == "1" ? pFisica : pJuridica;
  const std::string nome = TextoTrim(header, 73, 102);
  const std::string agencia = TextoTrim(header, 53, 57);
  const std::string conta = TextoTrim(header, 59, 70);
  const std::string contaDigito = Texto(header, 71, 71);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 158, 163));
  boleto.DataArquivo = Data(retorno, header, 144, 146, 148, 4);
  if (Inteiro(lote, 200, 205) != 0) boleto.DataCreditoLanc = Data(retorno, lote, 200, 202, 204, 4);
  const std::string documento = cedente.TipoInscricao == pJuridica ? rtl::RightStr(TextoTrim(lote, 19, 33), 14)
                                                                   : rtl::RightStr(TextoTrim(lote, 23, 33), 11);
  if (!boleto.LeCedenteRetorno) {
    if (documento != Documento(cedente.CNPJCPF())) throw rtl::Exception("CNPJ\\CPF do arquivo inválido");
    const std::string agenciaCedente = rtl::OnlyNumber(cedente.Agencia());
    if (rtl::StrToInt(agencia) != rtl::StrToInt(cedente.Agencia()))
      throw rtl::Exception("Agencia do arquivo " + agencia + " inválida, config " + agenciaCedente);
    const std::string contaCedente = rtl::OnlyNumber(cedente.Conta()) + cedente.ContaDigito;
    if (conta + contaDigito != contaCedente)
      throw rtl::Exception("Conta do arquivo " + conta + contaDigito + " inválida, config " + contaCedente);
  } else {
    cedente.NomeCedente = nome;
    DocumentoCedenteRetorno(documento);
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = "0";
    cedente.SetConta(conta);
    cedente.ContaDigito = contaDigito;
  }
  const std::string contaSemZeros = SemZerosEsquerda(cedente.Conta());
  if (!contaSemZeros.empty()) cedente.SetConta(contaSemZeros);

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  TRUViTitulo* titulo = nullptr;
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    const std::string_view segmento = Coluna(linha, 14, 14);
    if (segmento == "T") {
      TRUViTitulo& t = boleto.CriarTituloNaLista();
      titulo = &t;
      t.SeuNumero = TextoTrim(linha, 106, 130);
      t.NumeroDocumento = Texto(linha, 59, 73);
      const std::string ocorrencia = Texto(linha, 16, 17);
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 16, 17)));
      t.SetVencimento(Data(retorno, linha, 74, 76, 80, 2));
      t.SetValorDocumento(Valor(linha, 82, 96));
      t.ValorDespesaCobranca = Valor(linha, 199, 213);
      t.SetCarteira(Texto(linha, 58, 58));
      LerNossoNumero(t, linha, 40);
      if (ocorrencia == "06" || ocorrencia == "09" || ocorrencia == "17") t.CodigoLiquidacao = Texto(linha, 214, 215);
      const std::string_view pessoa = Coluna(linha, 133, 133);
      t.Sacado.Pessoa = pessoa == "1" ? pFisica : pessoa == "2" ? pJuridica : pOutras;
      if (pessoa == "1") t.Sacado.CNPJCPF = Texto(linha, 138, 148);
      if (pessoa == "2") t.Sacado.CNPJCPF = Texto(linha, 135, 148);
      t.Sacado.NomeSacado = TextoTrim(linha, 149, 188);
      for (int coluna = 214; coluna <= 222; coluna += 2) {
        const int motivo = static_cast<int>(Inteiro(linha, coluna, coluna + 1));
        if (motivo == 0) continue;
        t.MotivoRejeicaoComando.Add(rtl::IntToStrZero(motivo, 2));
        t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
      }
    } else if (segmento == "U" && titulo) {
      TRUViTitulo& t = *titulo;
      if (Inteiro(linha, 138, 143) != 0) t.DataOcorrencia = Data(retorno, linha, 138, 140, 142, 4);
      if (Inteiro(linha, 146, 151) != 0) t.DataCredito = Data(retorno, linha, 146, 148, 150, 4);
      LerValoresSegmentoU(linha, t);
    } else if (segmento == "W" && titulo) {
      TRUViTitulo& t = *titulo;
      const std::string motivo = Texto(linha, 29, 30);
      t.MotivoRejeicaoComando.Add(motivo);
      t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(
          CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 16, 17))), rtl::StrToInt(motivo)));
    }
  }
}

void TRUViBancoSicoob::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Coluna(header, 1, 9) != "02RETORNO") RetornoDeOutroBanco();
  const std::string_view primeira = retorno[1];
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 101, 107));
  boleto.DataCreditoLanc = Data(retorno, primeira, 111, 113, 115, 2);
  if (boleto.LeCedenteRetorno) {
    TRUViCedente& cedente = Cedente();
    // The kind first: the document setter reads it to tell a CPF from a CNPJ.
    cedente.TipoInscricao = Coluna(primeira, 2, 3) == "11" ? pFisica : pJuridica;
    cedente.CodigoCedente = TextoTrim(header, 32, 39);
    cedente.NomeCedente = TextoTrim(header, 47, 76);
    DocumentoCedenteRetorno(TextoTrim(primeira, 4, 17));
    cedente.SetAgencia(TextoTrim(primeira, 18, 21));
    cedente.AgenciaDigito = Texto(primeira, 22, 22);
    cedente.SetConta(TextoTrim(primeira, 23, 30));
    cedente.ContaDigito = Texto(primeira, 31, 31);
  }

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 117, 126);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 109, 110)));
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    LerValoresDetalhe400(linha, t);
    t.SetCarteira(Texto(linha, 107, 108));
    LerNossoNumero(t, linha, 67);
    t.ValorDespesaCobranca = Valor(linha, 182, 188);
    t.ValorOutrasDespesas = Valor(linha, 189, 201);
    if (Inteiro(linha, 176, 181) != 0) t.DataCredito = Data(retorno, linha, 176, 178, 180, 2);
  }
}

}  // namespace boleto
