#include "boleto/bancos/banco_btg.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences (columns 16-17 of segment T): the FEBRABAN codes with their descriptions and
// the bank's own codes without one; 62 and 63 read as one kind, written "63".
constexpr auto kOcorrenciasProprioBTG = std::to_array<TOcorrenciaBanco>({
    Ocorrencia(7, toRetornoRecebimentoInstrucaoConcederDesconto),
    Ocorrencia(8, toRetornoRecebimentoInstrucaoCancelarDesconto),
    Ocorrencia(33, toRetornoAcertoDadosRateioCredito),
    Ocorrencia(34, toRetornoCancelamentoDadosRateio),
    Ocorrencia(35, toRetornoDesagendamentoDebitoAutomatico),
    Ocorrencia(36, toRetornoConfirmacaoEmailSMS),
    Ocorrencia(37, toRetornoEmailSMSRejeitado),
    Ocorrencia(38, toRetornoAlterarPrazoLimiteRecebimento),
    Ocorrencia(39, toRetornoDispensarPrazoLimiteRecebimento),
    Ocorrencia(40, toRetornoAlteracaoSeuNumero),
    Ocorrencia(41, toRetornoAcertoControleParticipante),
    Ocorrencia(42, toRetornoDadosAlterados),
    Ocorrencia(43, toRetornoAlterarSacadorAvalista),
    Ocorrencia(45, toRetornoChequeCompensado),
    Ocorrencia(46, toRetornoProtestoSustado),
    Ocorrencia(47, toRetornoProtestoImediatoFalencia),
    Ocorrencia(48, toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca),
    Ocorrencia(49, toRetornoTipoCobrancaAlterado),
    Ocorrencia(51, toRetornoTituloDDAReconhecidoPagador),
    Ocorrencia(52, toRetornoTituloDDANaoReconhecidoPagador),
    Ocorrencia(53, toRetornoTituloDDARecusadoCIP),
    Ocorrencia(54, toRetornoBaixaTituloNegativadoSemProtesto),
    Ocorrencia(55, toRetornoConfirmacaoPedidoDispensaMulta),
    Ocorrencia(56, toRetornoConfirmacaoPedidoCobrancaMulta),
    Ocorrencia(57, toRetornoRecebimentoInstrucaoAlterarJuros),
    Ocorrencia(58, toRetornoAlterarDataDesconto),
    Ocorrencia(59, toRetornoConfirmacaoPedidoAlteracaoBeneficiarioTitulo),
    Ocorrencia(60, toRetornoRecebimentoInstrucaoDispensarJuros),
    Ocorrencia(61, toRetornoConfirmacaoAlteracaoValorNominal),
    SoLeitura(62, toRetornoTituloSustadoJudicialmente),
    Ocorrencia(63, toRetornoTituloSustadoJudicialmente),
    Ocorrencia(64, toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual),
    Ocorrencia(65, toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual),
});
constexpr auto kOcorrenciasBTG = Juntar(kOcorrencias240Convenio, kOcorrenciasProprioBTG);
constexpr TTabelaOcorrencias kTabelaOcorrenciasBTG{
    .Comum = kOcorrenciasBTG,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
};

// Movement codes of the segments (columns 16-17).
constexpr TOcorrenciaBanco kMovimentosBTG[] = {
    Ocorrencia(2, toRemessaBaixar),         Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento), Ocorrencia(7, toRemessaConcederDesconto),
    Ocorrencia(9, toRemessaProtestar),      Ocorrencia(11, toRemessaSustarProtesto),
};
constexpr TTabelaOcorrencias kTabelaMovimentosBTG{
    .Comum = kMovimentosBTG,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosBTG{
    .Nome = "BTG Pactual",
    .Numero = 208,
    .Digito = 1,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
    .TamanhoNumeroDocumento = 20,
    .LayoutVersaoArquivo = 103,
    .LayoutVersaoLote = 60,
    .DensidadeGravacao = "01600",
    .ModuloMultiplicadorFinal = 7,
    .Ocorrencias = &kTabelaOcorrenciasBTG,
    .MovimentosEscritos = &kTabelaMovimentosBTG,
};

constexpr TMotivo kMotivosBTG1[] = {
    {1, "01-Código do Banco Inválido"},
    {2, "02-Código do Registro Detalhe Inválido"},
    {3, "03-Código do Segmento Inválido"},
    {4, "04-Código de Movimento Não Permitido para Carteira"},
    {5, "05-Código de Movimento Inválido"},
    {6, "06-Tipo/Número de Inscrição do Beneficiário Inválidos"},
    {7, "07-Agência/Conta/DV Inválido"},
    {8, "08-Nosso Número Inválido"},
    {9, "09-Nosso Número Duplicado"},
    {10, "10-Carteira Inválida"},
    {11, "11-Forma de Cadastramento do Título Inválido"},
    {12, "12-Tipo de Documento Inválido"},
    {13, "13-Identificação da Emissão do Boleto de Pagamento Inválida"},
    {14, "14-Identificação da Distribuição do Boleto de Pagamento Inválida"},
    {15, "15-Características da Cobrança Incompatíveis"},
    {16, "16-Data de Vencimento Inválida"},
    {17, "17-Data de Vencimento Anterior a Data de Emissão"},
    {18, "18-Vencimento Fora do Prazo de Operação"},
    {19, "19-Título a Cargo de Bancos Correspondentes com Vencimento Inferior a XX Dias"},
    {20, "20-Valor do Título Inválido"},
    {21, "21-Espécie do Título Inválida"},
    {22, "22-Espécie do Título Não Permitida para a Carteira"},
    {23, "23-Aceite Inválido"},
    {24, "24-Data da Emissão Inválida"},
    {25, "25-Data da Emissão Posterior a Data de Entrada"},
    {26, "26-Código de Juros de Mora Inválido"},
    {27, "27-Valor/Taxa de Juros de Mora Inválido"},
    {28, "28-Código do Desconto Inválido"},
    {29, "29-Valor do Desconto Maior ou Igual ao Valor do Título"},
    {30, "30-Desconto a Conceder Não Confere"},
    {31, "31-Concessão de Desconto - Já Existe Desconto Anterior"},
    {32, "32-Valor do IOF Inválido"},
    {33, "33-Valor do Abatimento Inválido"},
    {34, "34-Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {35, "35-Valor a Conceder Não Confere"},
    {36, "36-Concessão de Abatimento - Já Existe Abatimento Anterior"},
    {37, "37-Código para Protesto Inválido"},
    {38, "38-Prazo para Protesto Inválido"},
    {39, "39-Pedido de Protesto Não Permitido para o Título"},
    {40, "40-Título com Ordem de Protesto Emitida"},
    {41, "41-Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
    {42, "42-Código para Baixa/Devolução Inválido"},
    {43, "43-Prazo para Baixa/Devolução Inválido"},
    {44, "44-Código da Moeda Inválido"},
    {45, "45-Nome do Pagador Não Informado"},
    {46, "46-Tipo/Número de Inscrição do Pagador Inválidos"},
    {47, "47-Endereço do Pagador Não Informado"},
    {48, "48-CEP Inválido"},
    {49, "49-CEP Sem Praça de Cobrança (Não Localizado)"},
    {50, "50-CEP Referente a um Banco Correspondente"},
    {51, "51-CEP incompatível com a Unidade da Federação"},
    {52, "52-Unidade da Federação Inválida"},
    {53, "53-Tipo/Número de Inscrição do Sacador/Avalista Inválidos"},
    {54, "54-Sacador/Avalista Não Informado"},
    {55, "55-Nosso número no Banco Correspondente Não Informado"},
    {56, "56-Código do Banco Correspondente Não Informado"},
    {57, "57-Código da Multa Inválido"},
    {58, "58-Data da Multa Inválida"},
    {59, "59-Valor/Percentual da Multa Inválido"},
    {60, "60-Movimento para Título Não Cadastrado"},
    {61, "61-Alteração da Agência Cobradora/DV Inválida"},
    {62, "62-Tipo de Impressão Inválido"},
    {63, "63-Entrada para Título já Cadastrado"},
    {64, "64-Número da Linha Inválido"},
    {65, "65-Código do Banco para Débito Inválido"},
    {66, "66-Agência/Conta/DV para Débito Inválido"},
    {67, "67-Dados para Débito incompatível com a Identificação da Emissão do Boleto de Pagamento"},
    {68, "68-Débito Automático Agendado"},
    {69, "69-Débito Não Agendado - Erro nos Dados da Remessa"},
    {70, "70-Débito Não Agendado - Pagador Não Consta do Cadastro de Autorizante"},
    {71, "71-Débito Não Agendado - Beneficiário Não Autorizado pelo Pagador"},
    {72, "72-Débito Não Agendado - Beneficiário Não Participa da Modalidade Débito"},
    {73, "73-Débito Não Agendado - Código de Moeda Diferente de Real (R$)"},
    {74, "74-Débito Não Agendado - Data Vencimento Inválida"},
    {75, "75-Débito Não Agendado, Conforme seu Pedido, Título Não Registrado"},
    {76, "76-Débito Não Agendado, Tipo/Num. Inscrição do Debitado, Inválido"},
    {77, "77-Transferência para Desconto Não Permitida para a Carteira do Título"},
    {78, "78-Data Inferior ou Igual ao Vencimento para Débito Automático"},
    {79, "79-Data Juros de Mora Inválido"},
    {80, "80-Data do Desconto Inválida"},
    {81, "81-Tentativas de Débito Esgotadas - Baixado"},
    {82, "82-Tentativas de Débito Esgotadas - Pendente"},
    {83, "83-Limite Excedido"},
    {84, "84-Número Autorização Inexistente"},
    {85, "85-Título com Pagamento Vinculado"},
    {86, "86-Seu Número Inválido"},
    {87, "87--mail/SMS enviado"},
    {88, "88--mail Lido"},
    {89, "89--mail/SMS devolvido - endereço de e-mail ou número do celular incorreto ‘90’= e-mail devolvido - caixa postal cheia"},
    {91, "91--mail/número do celular do Pagador não informado"},
    {92, "92-agador optante por Boleto de Pagamento Eletrônico - e-mail não enviado"},
    {93, "93-ódigo para emissão de Boleto de Pagamento não permite envio de e-mail"},
    {94, "94-ódigo da Carteira inválido para envio e-mail."},
    {95, "95-ntrato não permite o envio de e-mail"},
    {96, "96-úmero de contrato inválido"},
    {97, "97-Rejeição da alteração do prazo limite de recebimento (a data deve ser informada no campo 28.3.p)"},
    {98, "98-Rejeição de dispensa de prazo limite de recebimento"},
    {99, "99-Rejeição da alteração do número do título dado pelo Beneficiário"},
};
constexpr TRUViTipoOcorrencia kTiposMotivosBTG1[] = {toRetornoAlteracaoDadosRejeitados, toRetornoInstrucaoRejeitada, toRetornoRegistroConfirmado, toRetornoRegistroRecusado};
// Liquidation and write-off channels, and tariffs: the FEBRABAN texts after their code.
constexpr TRUViTipoOcorrencia kTiposMotivosBTG2[] = {toRetornoBaixaAutomatica, toRetornoLiquidado, toRetornoLiquidadoSemRegistro};
constexpr TRUViTipoOcorrencia kTiposMotivosBTG3[] = {toRetornoDebitoTarifas};

constexpr std::string_view kEspeciesBTG[] = {
    "CH",  "DM",  "DMI", "DS",  "DSI", "DR",  "LC",  "NCC", "NCE", "NCI", "NCR", "NP",  "NPR", "TM",  "TS",  "NS",  "RC",
    "FAT", "ND",  "AP",  "ME",  "PC",  "NF",  "DD",  "CPR", "WAA", "DAE", "DAM", "DAU", "EC",  "CCC", "DPD", "BDA",
};

// Segment P, CNAB 240 — BTG Pactual, "Cobrança CNAB 240".
constexpr TCampoCnab kSegmentoPBTG[] = {
    {1, 3, '9', "Código do banco"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Branco"},
    {16, 17, '9', "Código de movimento"},
    {18, 22, '9', "Agência"},
    {23, 23, 'X', "Branco"},
    {24, 35, '9', "Conta"},
    {36, 36, 'X', "Dígito da conta"},
    {37, 37, 'X', "Branco"},
    {38, 57, 'X', "Nosso número"},
    {58, 58, '9', "Carteira"},
    {59, 59, '9', "Forma de cadastramento"},
    {60, 60, '9', "Tipo de documento"},
    {61, 61, '9', "Emissão do boleto"},
    {62, 62, '9', "Distribuição do boleto"},
    {63, 77, 'X', "Número do documento"},
    {78, 85, '9', "Data de vencimento"},
    {86, 100, '9', "Valor do título"},
    {101, 105, '9', "Agência cobradora"},
    {106, 106, 'X', "Branco"},
    {107, 108, '9', "Espécie do título"},
    {109, 109, 'X', "Aceite"},
    {110, 117, '9', "Data de emissão"},
    {118, 118, 'X', "Código de juros de mora"},
    {119, 126, '9', "Data de juros de mora"},
    {127, 141, '9', "Juros de mora por dia"},
    {142, 142, '9', "Código de desconto"},
    {143, 150, '9', "Data de desconto"},
    {151, 165, '9', "Valor do desconto"},
    {166, 180, '9', "Valor do IOF"},
    {181, 195, '9', "Valor do abatimento"},
    {196, 220, 'X', "Uso da empresa"},
    {221, 221, '9', "Código para protesto"},
    {222, 223, '9', "Dias para protesto"},
    {224, 224, '9', "Código para baixa"},
    {225, 227, '9', "Dias para baixa"},
    {228, 229, '9', "Código da moeda"},
    {230, 239, '9', "Contrato"},
    {240, 240, 'X', "Branco"},
};

// Segment Q, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoQBTG[] = {
    {1, 3, '9', "Código do banco"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Branco"},
    {16, 17, '9', "Código de movimento"},
    {18, 18, '9', "Tipo de inscrição do pagador"},
    {19, 33, 'X', "CNPJ/CPF do pagador"},
    {34, 73, 'X', "Nome do pagador"},
    {74, 113, 'X', "Endereço do pagador"},
    {114, 128, 'X', "Bairro do pagador"},
    {129, 133, '9', "CEP do pagador"},
    {134, 136, '9', "Sufixo do CEP"},
    {137, 151, 'X', "Cidade do pagador"},
    {152, 153, 'X', "UF do pagador"},
    {154, 154, '9', "Tipo de inscrição do sacador/avalista"},
    {155, 169, 'X', "CNPJ/CPF do sacador/avalista"},
    {170, 209, 'X', "Nome do sacador/avalista"},
    {210, 212, '9', "Banco correspondente"},
    {213, 232, '9', "Nosso número no banco correspondente"},
    {233, 240, 'X', "Brancos"},
};

// Segment R, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoRBTG[] = {
    {1, 3, '9', "Código do banco"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Branco"},
    {16, 17, '9', "Código de movimento"},
    {18, 18, '9', "Código do desconto 2"},
    {19, 26, '9', "Data do desconto 2"},
    {27, 41, '9', "Valor do desconto 2"},
    {42, 42, '9', "Código do desconto 3"},
    {43, 50, '9', "Data do desconto 3"},
    {51, 65, '9', "Valor do desconto 3"},
    {66, 66, '9', "Código da multa"},
    {67, 74, '9', "Data da multa"},
    {75, 89, '9', "Valor ou percentual da multa"},
    {90, 99, 'X', "Brancos"},
    {100, 179, 'X', "Mensagens 1 e 2"},
    {180, 199, 'X', "Brancos"},
    {200, 207, '9', "Código de ocorrência do pagador"},
    {208, 210, '9', "Banco para débito"},
    {211, 215, '9', "Agência para débito"},
    {216, 216, 'X', "Branco"},
    {217, 228, '9', "Conta para débito"},
    {229, 230, 'X', "Brancos"},
    {231, 231, '9', "Aviso para débito"},
    {232, 240, 'X', "Brancos"},
};

// Segment S, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoSBTG[] = {
    {1, 3, '9', "Código do banco"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Branco"},
    {16, 17, '9', "Código de movimento"},
    {18, 18, '9', "Tipo de impressão"},
    {19, 218, 'X', "Mensagens 3 a 7"},
    {219, 240, 'X', "Brancos"},
};

const TRegistroCnab kRegistros240BTG[] = {
    {"Header de arquivo", 240, Marca240('0'), kHeaderArquivoFebraban240},
    {"Header de lote", 240, Marca240('1'), kHeaderLoteFebraban240},
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoPBTG},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQBTG},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoRBTG},
    {"Segmento S", 240, Marca240('3', 'S'), kSegmentoSBTG},
    {"Trailer de lote", 240, Marca240('5'), kTrailerLoteFebraban240},
    {"Trailer de arquivo", 240, Marca240('9'), kTrailerArquivoFebraban240},
};

// Lines `de` to `ate` (1-based) of the message, 40 characters each; 80 blanks without any line.
std::string MensagemBTG(const rtl::TStringList& m, int de, int ate) {
  if (m.Count() == 0) return Brancos(80);
  return LinhasMensagem(m, de, ate);
}

std::string CodigoEspecieBTG(const std::string& especie) {
  const std::string e = rtl::UpperCase(especie);
  for (std::size_t i = 0; i < std::size(kEspeciesBTG); ++i)
    if (kEspeciesBTG[i] == e) return rtl::IntToStrZero(static_cast<int64_t>(i) + 1, 2);
  return "99";
}

// The carteira as a number in `largura` digits; one that is not a number is refused rather than
// read as another.
std::string CarteiraBTG(TRUViTitulo& titulo, int largura) {
  const std::string carteira = rtl::Trim(titulo.Carteira());
  if (!rtl::StrIsNumber(carteira))
    throw rtl::EConvertError("Carteira \"" + carteira + "\" do " + IdentificacaoTitulo(titulo) + " não é um número");
  return NumeroDeDigitos(carteira, largura);
}

[[noreturn]] void Cnab400BTG() { throw rtl::Exception("Não permitido para o layout CNAB400 deste banco."); }

}  // namespace

TRUViBancoBTGPactual::TRUViBancoBTGPactual(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosBTG) {}

std::span<const TRegistroCnab> TRUViBancoBTGPactual::RegistrosCnab() const { return kRegistros240BTG; }

std::string TRUViBancoBTGPactual::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  return DigitoBradesco(fpModulo, titulo.Carteira() + titulo.NossoNumero());
}

std::string TRUViBancoBTGPactual::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  // The account's last seven, a shorter one zero-filled; the other values keep every digit, so
  // that one too long for its place fails the barcode instead of shifting the others.
  std::string conta = rtl::OnlyNumber(Cedente().Conta());
  if (conta.size() < 7) conta = ZerosEsquerda(conta, 7);
  return NumeroDeDigitos(Cedente().Agencia(), 4) + CarteiraBTG(titulo, 2) + NumeroDeDigitos(titulo.NossoNumero(), 11) +
         rtl::RightStr(conta, 7) + "0";
}

std::string TRUViBancoBTGPactual::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return CarteiraBTG(titulo, 3) + "/" + titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoBTGPactual::MontarCampoCodigoCedente(TRUViTitulo&) {
  return rtl::RightStr(Cedente().Agencia(), 4) + "/" + Cedente().CodigoCedente;
}

void TRUViBancoBTGPactual::EhObrigatorioAgenciaDV() {}
void TRUViBancoBTGPactual::EhObrigatorioContaDV() {}

TRUViTipoOcorrencia TRUViBancoBTGPactual::CodOcorrenciaToTipo(int codOcorrencia) {
  return codOcorrencia <= 0 ? toTipoOcorrenciaNenhum : TRUViBancoClass::CodOcorrenciaToTipo(codOcorrencia);
}

std::string TRUViBancoBTGPactual::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  const auto em = [tipo](std::span<const TRUViTipoOcorrencia> tipos) {
    return std::find(tipos.begin(), tipos.end(), tipo) != tipos.end();
  };
  if (em(kTiposMotivosBTG1)) {
    const TMotivo* m = ProcurarMotivo(kMotivosBTG1, codMotivo);
    return m ? std::string(m->Texto) : "XX-Outros motivos";
  }
  if (em(kTiposMotivosBTG2)) return MotivoComCodigo(kCanaisLiquidacaoFebraban, codMotivo);
  if (em(kTiposMotivosBTG3)) return MotivoComCodigo(kMotivosTarifaFebraban, codMotivo);
  return "";
}

std::string TRUViBancoBTGPactual::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) {
  const std::string m = rtl::Trim(codMotivo);
  return rtl::StrIsNumber(m) ? CodMotivoRejeicaoToDescricao(tipo, rtl::StrToInt(m)) : "";
}

int TRUViBancoBTGPactual::DefinePosicaoNossoNumeroRetorno() { return 38; }
int TRUViBancoBTGPactual::DefinePosicaoCarteiraRetorno() { return 58; }

std::string TRUViBancoBTGPactual::DefineNumeroDocumentoRetorno(std::string_view linha) {
  return TextoTrim(linha, 59, 73);
}

void TRUViBancoBTGPactual::LerSegmentoU240(const TLinhasRetorno& retorno, std::string_view linha, TRUViTitulo& titulo) {
  TRUViBancoClass::LerSegmentoU240(retorno, linha, titulo);
  const std::string_view dia = Coluna(linha, 158, 159);
  if (!rtl::Trim(std::string(dia)).empty() && dia != "00") titulo.DataOcorrencia = Data(retorno, linha, 158, 160, 162, 4);
}

void TRUViBancoBTGPactual::GerarRegistroHeader400(int, rtl::TStringList&) { Cnab400BTG(); }
void TRUViBancoBTGPactual::LerRetorno400(const TLinhasRetorno&) { Cnab400BTG(); }

std::string TRUViBancoBTGPactual::GerarRegistroHeader240(int numeroRemessa) {
  // A remittance stopped by a refused title leaves nothing for the next one.
  fpQtdRegsLote = 0;
  fValorTotalDocs = 0;
  const TRUViCedente& c = Cedente();
  const std::string inscricao = c.TipoInscricao == pFisica ? "1" : "2";
  const rtl::TDateTime agora = Agora();
  const std::string conta = rtl::OnlyNumber(c.Conta());
  return MontarRegistro(kRegistros240BTG[0],
                        {"208", "0000", "0", "", inscricao, ZerosEsquerda(Documento(c.CNPJCPF()), 14), c.Convenio,
                         ZerosEsquerda(c.Agencia(), 5), c.AgenciaDigito, ZerosEsquerda(conta, 12), c.ContaDigito, "",
                         c.NomeCedente, "BANCO BTG PACTUAL S.A.", "", "1", DataCnab(agora, "ddmmyyyy"),
                         rtl::FormatDateTime("hhnnss", agora), std::to_string(numeroRemessa),
                         std::to_string(fpLayoutVersaoArquivo), fpDensidadeGravacao, "", "", ""}) +
         "\r\n" +
         MontarRegistro(kRegistros240BTG[1],
                        {"208", "0001", "1", "R", "01", "", std::to_string(fpLayoutVersaoLote), "", inscricao,
                         ZerosEsquerda(Documento(c.CNPJCPF()), 15), c.Convenio, ZerosEsquerda(c.Agencia(), 5),
                         c.AgenciaDigito, ZerosEsquerda(conta, 12), c.ContaDigito, c.DigitoVerificadorAgenciaConta,
                         c.NomeCedente, "", "", "0", DataCnab(agora, "ddmmyyyy"), "0", ""});
}

std::string TRUViBancoBTGPactual::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const rtl::TDateTime vencimento = rtl::DateOf(titulo.Vencimento());
  const std::string movimento = TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo);
  const std::string caracteristica = titulo.CaracTitulo == tcVinculada    ? "2"
                                     : titulo.CaracTitulo == tcCaucionada ? "3"
                                     : titulo.CaracTitulo == tcDescontada ? "4"
                                     : titulo.CaracTitulo == tcVendor     ? "5"
                                                                          : "1";
  const std::string codigoMora = rtl::Trim(titulo.CodigoMora());
  const std::string juros = !codigoMora.empty() ? codigoMora.substr(0, 1) : titulo.ValorMoraJuros > 0 ? "1" : "3";
  const bool dataJuros = titulo.ValorMoraJuros > 0 && titulo.DataMoraJuros > 0;
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);
  const bool dataDesconto = desconto && titulo.DataDesconto > 0;
  const std::string codigoDesconto = dataDesconto ? (titulo.TipoDesconto == tdPercentualAteDataInformada ? "2" : "1")
                                     : desconto   ? "3"
                                                  : "0";
  const bool protesto = titulo.DataProtesto > 0 && rtl::DateOf(titulo.DataProtesto) > vencimento;
  const std::string diasProtesto =
      protesto ? DiasCnab(titulo, DiasEntre(vencimento, titulo.DataProtesto), 2, "DataProtesto") : "00";
  const bool baixa = titulo.DataBaixa != 0 && rtl::DateOf(titulo.DataBaixa) > vencimento;
  const rtl::TDateTime limite = std::max(titulo.DataBaixa, titulo.DataLimitePagto);
  const std::string diasBaixa = movimento == "01" && rtl::DateOf(limite) > vencimento
                                    ? DiasCnab(titulo, DiasEntre(vencimento, limite), 3, "DataBaixa")
                                    : "000";
  const std::string conta = ZerosEsquerda(rtl::OnlyNumber(c.Conta()), 12);
  const auto numero = [this] { return std::to_string(++fpQtdRegsLote); };

  std::string texto = MontarRegistro(
      kRegistros240BTG[2],
      {"208", "0001", "3", numero(), "P", "", movimento, ZerosEsquerda(c.Agencia(), 5), "", conta, c.ContaDigito, "",
       titulo.NossoNumero(), caracteristica, c.TipoCarteira == tctSimples ? "2" : "1", c.TipoDocumento == 2 ? "2" : "1",
       c.ResponEmissao == tbBancoEmite ? "1" : "2", c.IdentDistribuicao == tbBancoDistribui ? "1" : "2",
       titulo.NumeroDocumento, DataCnab(vencimento, "ddmmyyyy"), Centavos(titulo.ValorDocumento()), "00000", "",
       CodigoEspecieBTG(titulo.EspecieDoc), titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyyyy"),
       juros, dataJuros ? DataCnab(titulo.DataMoraJuros, "ddmmyyyy") : "0", Centavos(titulo.ValorMoraJuros),
       codigoDesconto, dataDesconto ? DataCnab(titulo.DataDesconto, "ddmmyyyy") : "0", Centavos(titulo.ValorDesconto),
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
       titulo.SeuNumero.empty() ? titulo.NumeroDocumento : titulo.SeuNumero, protesto ? "1" : "3", diasProtesto,
       baixa ? "1" : "2", diasBaixa, "09", "0", ""});

  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  const std::string documentoAvalista = Documento(a.CNPJCPF);
  const bool semAvalista = documentoAvalista.substr(0, 15).find_first_not_of('0') == std::string::npos;
  const std::string cep = ZerosEsquerda(rtl::OnlyNumber(s.CEP), 8);
  const std::string endereco =
      rtl::Trim(s.Logradouro + (rtl::Trim(s.Numero).empty() ? std::string() : ", " + s.Numero));
  texto += "\r\n" + MontarRegistro(
                        kRegistros240BTG[3],
                        {"208", "0001", "3", numero(), "Q", "", movimento,
                         s.Pessoa == pFisica ? "1" : s.Pessoa == pJuridica ? "2" : "9",
                         ZerosEsquerda(Documento(s.CNPJCPF), 15), s.NomeSacado, endereco, s.Bairro, cep.substr(0, 5),
                         cep.substr(5, 3), s.Cidade, s.UF,
                         semAvalista ? "0" : a.Pessoa == pFisica ? "1" : a.Pessoa == pJuridica ? "2" : "9",
                         ZerosEsquerda(a.CNPJCPF, 15), a.NomeAvalista, "000", "0", ""});

  const bool multa = titulo.PercentualMulta > 0;
  if (multa || titulo.Mensagem.Count() > 0) {
    texto += "\r\n" + MontarRegistro(kRegistros240BTG[4],
                                     {"208", "0001", "3", numero(), "R", "", movimento, "0", "0", "0", "0", "0", "0",
                                      !multa ? "0" : titulo.MultaValorFixo ? "1" : "2",
                                      multa ? DataCnab(titulo.DataMulta, "ddmmyyyy") : "0",
                                      std::to_string(rtl::Round(static_cast<long double>(titulo.PercentualMulta) * 100)),
                                      "", MensagemBTG(titulo.Mensagem, 1, 2), "", "0", "0", "0", "", "0", "", "0", ""});
  }
  if (titulo.Mensagem.Count() > 2) {
    texto += "\r\n" + MontarRegistro(kRegistros240BTG[5], {"208", "0001", "3", numero(), "S", "", movimento, "2",
                                                           MensagemBTG(titulo.Mensagem, 3, 7), ""});
  }
  fValorTotalDocs += titulo.ValorDocumento().ToDouble();
  return texto;
}

std::string TRUViBancoBTGPactual::GerarRegistroTrailler240(rtl::TStringList&) {
  const std::string texto =
      MontarRegistro(kRegistros240BTG[6], {"208", "0001", "5", "", std::to_string(fpQtdRegsLote + 2), "0",
                                           std::to_string(rtl::Round(static_cast<long double>(fValorTotalDocs) * 100)),
                                           "0", "0", "0", "0", "0", "0", "", ""}) +
      "\r\n" +
      MontarRegistro(kRegistros240BTG[7], {"208", "9999", "9", "", "1", std::to_string(fpQtdRegsLote + 4), "0", ""});
  fpQtdRegsLote = 0;
  fValorTotalDocs = 0;
  return texto;
}

}  // namespace boleto
