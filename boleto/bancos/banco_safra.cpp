#include "boleto/bancos/banco_safra.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences, one table for both layouts and all three directions.
constexpr TOcorrenciaBanco kOcorrenciasSafra[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-ENTRADA CONFIRMADA"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-ENTRADA REJEITADA"),
    Ocorrencia(4, toRetornoTransferenciaCarteiraEntrada, "04-TRANSFERÊNCIA DE CARTEIRA (ENTRADA)"),
    Ocorrencia(5, toRetornoTransferenciaCarteiraBaixa, "05-TRANSFERÊNCIA DE CARTEIRA (BAIXA)"),
    Ocorrencia(6, toRetornoLiquidado, "06-LIQUIDAÇÃO NORMAL"),
    Ocorrencia(7, toRetornoLiquidadoParcialmente, "07-LIQUIDAÇÃO PARCIAL"),
    Ocorrencia(9, toRetornoBaixaAutomatica, "09-BAIXADO AUTOMATICAMENTE"),
    Ocorrencia(10, toRetornoBaixadoInstAgencia, "10-BAIXADO CONFORME INSTRUÇÕES"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-TÍTULOS EM SER (PARA ARQUIVO MENSAL)"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-ABATIMENTO CONCEDIDO"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-ABATIMENTO CANCELADO"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-VENCIMENTO ALTERADO"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-LIQUIDAÇÃO EM CARTÓRIO"),
    Ocorrencia(16, toRetornoBaixadoFrancoPagamento, "16-BAIXADO POR ENTREGA FRANCO DE PAGAMENTO"),
    Ocorrencia(17, toRetornoEntradaBorderoManual, "17-ENTRADA POR BORDERO MANUAL"),
    Ocorrencia(18, toRetornoAlteracaoUsoCedente, "18-ALTERACAO DE USO DO CEDENTE"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-CONFIRMAÇÃO DE INSTRUÇÃO DE PROTESTO"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-CONFIRMAÇÃO DE SUSTAR PROTESTO"),
    Ocorrencia(21, toRetornoTransferenciaCedente, "21-TRANSFERÊNCIA DE CEDENTE"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-TÍTULO ENVIADO A CARTÓRIO"),
    Ocorrencia(40, toRetornoBaixaPorProtesto, "40-BAIXA DE TÍTULO PROTESTADO"),
    Ocorrencia(41, toRetornoLiquidadoAposBaixaOuNaoRegistro, "41-LIQUIDAÇÃO DE TÍTULO BAIXADO"),
    Ocorrencia(42, toRetornoRetiradoDeCartorio, "42-TÍTULO RETIRADO DO CARTÓRIO"),
    Ocorrencia(43, toRetornoDespesaCartorio, "43-DESPESA DE CARTÓRIO"),
    Ocorrencia(44, toRetornoDebitoDiretoAutorizado, "44-ACEITE DO TÍTULO DDA PELO SACADO"),
    Ocorrencia(45, toRetornoDebitoDiretoNaoAutorizado, "45-NÃO ACEITE DO TÍTULO DDA PELO SACADO"),
    Ocorrencia(51, toRetornoRecebimentoInstrucaoAlterarValorTitulo, "51-VALOR DO TÍTULO ALTERADO"),
    Ocorrencia(52, toRetornoAlteracaoDataEmissao, "52-ACERTO DE DATA DE EMISSAO"),
    Ocorrencia(53, toRetornoAlteracaoEspecie, "53-ACERTO DE COD ESPECIE DOCTO"),
    Ocorrencia(54, toRetornoAlteracaoSeuNumero, "54-ALTERACAO DE SEU NUMERO"),
    Ocorrencia(60, toRetornoEqualizacaoVendor, "60-EQUALIZACAO VENDOR"),
    Ocorrencia(77, toRetornoRecebimentoInstrucaoAlterarJuros, "77-ALT. INSTR. COBR. - JUROS"),
};

constexpr TTabelaOcorrencias kTabelaOcorrenciasSafra{
    .Comum = kOcorrenciasSafra,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

// Movement codes read back; the CNAB 400 writer uses them the other way.
constexpr TOcorrenciaBanco kMovimentosSafra[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(7, toRemessaAlterarExclusivoCliente),
    Ocorrencia(8, toRemessaAlterarNumeroControle),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(10, toRemessaNaoProtestar),
    Ocorrencia(11, toRemessaNaoCobrarJurosMora),
    Ocorrencia(16, toRemessaCobrarJurosMora),
    Ocorrencia(31, toRemessaAlterarValorTitulo),
};

constexpr TTabelaOcorrencias kMovimentosLidosSafra{
    .Comum = kMovimentosSafra,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosSafra{
    .Nome = "Banco Safra",
    .Numero = 422,
    .Digito = 7,
    .TamanhoMaximoNossoNum = 9,
    .TamanhoAgencia = 5,
    .TamanhoConta = 8,
    .TamanhoCarteira = 1,
    .LayoutVersaoArquivo = 87,
    .LayoutVersaoLote = 45,
    .Ocorrencias = &kTabelaOcorrenciasSafra,
    .MovimentosLidos = &kMovimentosLidosSafra,
};

// Motives of a refused entry (CNAB 400 return, positions 105-107).
constexpr TMotivo kRejeicaoSafra[] = {
    {1, "001-MOEDA INVÁLIDA"},
    {2, "002-MOEDA INVÁLIDA PARA CARTEIRA"},
    {3, "003-CARTEIRA TRÊS INVÁLIDA PARA TIPO DE MOEDA"},
    {4, "004-TIPO DE IOF. INVÁLIDO PARA CPBRANÇA DE SEGUROS"},
    {5, "005-TIPO DE IOF. INVÁLIDO PARA VALOR DE IOF (SEGUROS)"},
    {6, "006-VALOR DE IOF INVÁLIDO (SEGUROS)"},
    {7, "007-CEP NÃO CORRESPONDE UF"},
    {8, "008-VALOR JUROS AO DIA MAIOR QUE 5% DO VALOR DO TÍTULO"},
    {9, "009-USO EXCLUSIVO NÃO NUMÉRICO PARA COBRANÇA EXPRESS"},
    {10, "010-SEU NÚMERO - NÃO NUMÉRICO PARA CHEQUE"},
    {11, "011-NOSSO NÚMERO FORA DA FAIXA"},
    {12, "012-CEP DE CIDADE INEXISTENTE"},
    {13, "013 - CEP FORA DE FAIXA DA CIDADE"},
    {14, "014 - UF INVALIDO PARA CEP DA CIDADE"},
    {15, "015 - CEP ZERADO"},
    {16, "016 - CEP NÃO CONSTA NA TABELA SAFRA"},
    {17, "017 - CEP NÃO CONSTA TABELA BCO. CORRESPONDENTE"},
    {18, "018 - DADOS DO CHEQUE NÃO NUMÉRICO"},
    {19, "019 - PROTESTO IMPRATICÁVEL"},
    {20, "020 - PRIMEIRA INSTRUÇÃO DE COBRANÇA INVALIDA"},
    {21, "021 - SEGUNDA INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {22, "022 - SEGUNDA INSTR. (10) E TERCEIRA INSTR. INVALIDA"},
    {23, "023 - TERCEIRA INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {24, "024 - DIGITO VERIFICADOR C1 INVÁLIDO"},
    {25, "025 - DIGITO VERIFICADOR C2 INVÁLIDO"},
    {26, "026 - CÓDIGO DE OPERAÇÃO/OCORRÊNCIA INVÁLIDO"},
    {27, "027 - OPERAÇÃO INVÁLIDA PARA O CLIENTE"},
    {28, "028 - NOSSO NÚMERO NÃO NUMÉRICO OU ZERADO"},
    {29, "029 - NOSSO NÚMERO COM DÍGITO DE CONTROLE ERRADO"},
    {30, "030 - VALOR DO ABATIMENTO NÃO NUMÉRICO OU ZERADO"},
    {31, "031 - SEU NÚMERO EM BRANCO"},
    {32, "032 - CÓDIGO DA CARTEIRA INVÁLIDO"},
    {33, "033 - DIGITO VERIFICADOR C3 INVÁLIDO"},
    {34, "034 - CÓDIGO DO TÍTULO INVÁLIDO"},
    {35, "035 - DATA DE MOVIMENTO INVÁLIDA"},
    {36, "036 - DATA DE EMISSÃO INVÁLIDA"},
    {37, "037 - DATA DE VENCIMENTO INVÁLIDA"},
    {38, "038 - DEPOSITÁRIA INVÁLIDA"},
    {39, "039 - DEPOSITÁRIA INVÁLIDA PARA O CLIENTE"},
    {40, "040 - DEPOSITÁRIA NÃO CADASTRADA NO BANCO"},
    {41, "041 - CÓDIGO DE ACEITE INVÁLIDO"},
    {42, "042 - ESPÉCIE DE TÍTULO INVÁLIDO"},
    {43, "043 - INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {44, "044 - VALOR DO TÍTULO NÃO NUMÉRICO OU ZERADO"},
    {45, "045 - DATA DE OPERAÇÃO INVALIDA"},
    {46, "046 - VALOR DE JUROS NÃO NUMÉRICO OU ZERADO"},
    {47, "047 - DATA LIMITE PARA DESCONTO INVÁLIDA"},
    {48, "048 - VALOR DO DESCONTO INVÁLIDO"},
    {49, "049 - VALOR IOF. NÃO NUMÉRICO OU ZERADO (SEGUROS)"},
    {50, "050 - ABATIMENTO COM VALOR PARA OPERAÇÃO \"01\" (Entrada de Título)"},
    {51, "051 - CÓDIGO DE INSCRIÇÃO DO SACADO INVÁLIDO"},
    {52, "052 - CÓDIGO DE INSCRIÇÃO / NÚMERO DE INSCRIÇÃO DO SACADO INVÁLIDO"},
    {53, "053 - NÚMERO DE INSCRIÇÃO DO SACADO NÃO NUMÉRICO OU DÍGITO ERRADO"},
    {54, "054 - NOME DO SACADO EM BRANCO"},
    {55, "055 - ENDEREÇO DO SACADO EM BRANCO"},
    {56, "056 - CLIENTE NÃO RECADASTRADO"},
    {57, "057 - CLIENTE BLOQUEADO (quando operação de desconto e cliente sem número; de borderô disponível)"},
    {58, "058 - PROCESSO DE CARTÓRIO INVÁLIDO"},
    {59, "059 - ESTADO DO SACADO INVÁLIDO"},
    {60, "060 - CEP / ENDEREÇO DIVERGEM DO CORREIO"},
    {61, "061 - INSTRUÇÃO AGENDADA PARA AGÊNCIA"},
    {62, "062 - OPERAÇÃO INVÁLIDA PARA A CARTEIRA"},
    {63, "063 - Carteira inválida para Cobrança Direta"},
    {64, "064 - TÍTULO INEXISTENTE (TFC)"},
    {65, "065 - OPERAÇÃO / Título JÁ EXISTENTE"},
    {66, "066 - TÍTULO JÁ EXISTE (TFC)"},
    {67, "067 - DATA DE VENCIMENTO INVÁLIDA PARA PROTESTO"},
    {68, "068 - CEP DO SACADO NÃO CONSTA NA TABELA"},
    {69, "069 - PRAÇA NÃO ATENDIDA PELO SERVIÇO CARTÓRIO"},
    {70, "070 - AGÊNCIA INVÁLIDA"},
    {71, "071 - CLIENTE NÃO CADASTRADO"},
    {72, "072 - TÍTULO JÁ EXISTE (COB)"},
    {73, "073 - TAXA OPERAÇÃO NÃO NUMÉRICA OU ZERADA (VENDOR)"},
    {74, "074 - TÍTULO FORA DE SEQÜÊNCIA"},
    {75, "075 - TAXA DE OPERAÇÃO ZERADA (VENDOR)"},
    {76, "076 - EQUALIZAÇÃO NÃO NUMÉRICA OU INVÁLIDA (VENDOR)"},
    {77, "077 - TAXA NEGOCIADA NÃO NUMÉRICA OU ZERADA (VENDOR)"},
    {78, "078 - TÍTULO INEXISTENTE (COB)"},
    {79, "079 - OPERAÇÃO NÃO CONCLUÍDA"},
    {80, "080 - TÍTULO JÁ Baixado"},
    {81, "081 - TÍTULO NÃO DESCONTADO"},
    {82, "082 - INTERVALO ENTRE DATA DE OPERAÇÃO E DATA VCTO MENOR QUE UM DIA"},
    {83, "083 - PRORROGAÇÃO / ALTERAÇÃO DE VENCIMENTO INVÁLIDA"},
    {84, "084 - MOVIMENTO IGUAL AO CADASTRO DE EXISTÊNCIA DO COB"},
    {85, "085 - CÓDIGO OPERAÇÃO COM PCB INVÁLIDO (OPERAÇÃO INVÁLIDA P/ CARTEIRA)"},
    {86, "086 - ABATIMENTO MAIOR QUE VALOR DO TÍTULO"},
    {87, "087 - ALTERAÇÃO DE CARTÓRIO INVÁLIDA"},
    {88, "088 - TÍTULO RECUSADO COMO GARANTIA (Sacado / Novo / Exclusivo Alçada comitê)"},
    {89, "089 - ALTERAÇÃO DE DATA DE PROTESTO INVÁLIDA"},
    {90, "090 - MODALIDADE DE VENDOR INVALIDO"},
    {91, "091 - PCB CTO INVALIDA"},
    {92, "092 - DATA DE OPERAÇÃO CTO INVÁLIDA"},
    {93, "093 - BAIXA DE TÍTULO DE OUTRA AGÊNCIA"},
    {94, "094 - ENTRADA TÍTULO COBRANÇA DIRETA INVÁLIDA"},
    {95, "095 - BAIXA TÍTULO COBRANÇA DIRETA INVÁLIDA"},
    {96, "096 - VALOR DO TÍTULO INVÁLIDO"},
    {97, "097 - MOEDA INVÁLIDA PARA BANCO CORRESPONDENTE"},
    {98, "098 - PCB DO TFC DIVERGEM DA PCB DO COB"},
    {99, "099 - INCLUSÃO DE TERCEIRA MOEDA INVÁLIDA"},
    {115, "115 - ESPÉCIE DOC INVÁLIDO PARA MODAL/RAMO DE ATIVIDADE (RESERVADO CTO)"},
};

}  // namespace

const std::span<const TMotivo> kMotivosRejeicaoSafra = kRejeicaoSafra;

TRUViBancoSafra::TRUViBancoSafra(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosSafra) {}

std::string TRUViBancoSafra::Agencia() { return ZerosEsquerda(rtl::RightStr(Cedente().Agencia(), 5), 5); }
std::string TRUViBancoSafra::Conta() { return ZerosEsquerda(rtl::Trim(Cedente().Conta()), 8); }
std::string TRUViBancoSafra::ContaDigito() { return ZerosEsquerda(Cedente().ContaDigito, 1); }
std::string TRUViBancoSafra::NossoNumero(TRUViTitulo& titulo) {
  return ZerosEsquerda(rtl::RightStr(titulo.NossoNumero(), 9), 9);
}

std::string TRUViBancoSafra::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  fpModulo.CalculoPadrao();
  fpModulo.Documento = titulo.NossoNumero();
  fpModulo.Calcular();
  const int resto = fpModulo.ModuloFinal();
  return resto == 0 ? "1" : resto == 1 ? "0" : std::to_string(11 - resto);
}

std::string TRUViBancoSafra::MontarCampoNossoNumero(TRUViTitulo& titulo) { return NossoNumero(titulo); }

std::string TRUViBancoSafra::MontarCampoCodigoCedente(TRUViTitulo&) {
  return Agencia() + " / " + Conta() + ContaDigito();
}

// Barcode positions 20-44: "7", agency (5), account (8) and digit (1), own number (9), "2".
std::string TRUViBancoSafra::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return "7" + Agencia() + Conta() + ContaDigito() + NossoNumero(titulo) + "2";
}

std::string TRUViBancoSafra::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  if (tipo != toRetornoRegistroRecusado) return "";
  const TMotivo* m = ProcurarMotivo(kRejeicaoSafra, codMotivo);
  return m ? std::string(m->Texto) : MotivoNaoListado(codMotivo, 3);
}

}  // namespace boleto

// --- CNAB 240 and 400 -------------------------------------------------------------------

namespace boleto {

namespace {

// File header, CNAB 240 — Safra's collection layout, version 087.
constexpr TCampoCnab kHeaderArquivo240Safra[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 32, '9', "Número de inscrição da empresa"},
    {33, 52, 'X', "Brancos"},
    {53, 57, '9', "Agência mantenedora da conta"},
    {58, 58, 'X', "Brancos"},
    {59, 70, '9', "Número da conta corrente"},
    {71, 71, 'X', "Dígito verificador da conta"},
    {72, 72, 'X', "Brancos"},
    {73, 102, 'X', "Nome da empresa"},
    {103, 132, 'X', "Nome do banco"},
    {133, 142, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {143, 143, '9', "Código remessa/retorno"},
    {144, 151, '9', "Data de geração do arquivo"},
    {152, 157, '9', "Hora de geração do arquivo"},
    {158, 163, '9', "Número sequencial do arquivo"},
    {164, 166, '9', "Número da versão do layout do arquivo"},
    {167, 171, '9', "Densidade de gravação do arquivo"},
    {172, 240, 'X', "Brancos"},
};

// Batch header, CNAB 240 — same layout, batch version 045.
constexpr TCampoCnab kHeaderLote240Safra[] = {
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
    {34, 53, 'X', "Brancos"},
    {54, 58, '9', "Agência mantenedora da conta"},
    {59, 59, 'X', "Brancos"},
    {60, 71, '9', "Número da conta corrente"},
    {72, 72, 'X', "Dígito verificador da conta"},
    {73, 73, 'X', "Brancos"},
    {74, 103, 'X', "Nome da empresa"},
    {104, 183, 'X', "Brancos"},
    {184, 191, '9', "Número remessa/retorno"},
    {192, 199, '9', "Data de gravação remessa/retorno"},
    {200, 207, '9', "Data do crédito"},
    {208, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment P, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoP240Safra[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 22, '9', "Agência mantenedora da conta"},
    {23, 23, 'X', "Dígito verificador da agência"},
    {24, 35, '9', "Número da conta corrente"},
    {36, 36, 'X', "Dígito verificador da conta"},
    {37, 37, 'X', "Brancos"},
    {38, 57, 'X', "Nosso número"},
    {58, 58, 'X', "Código da carteira"},
    {59, 59, '9', "Forma de cadastramento do título no banco"},
    {60, 60, '9', "Tipo de documento"},
    {61, 61, 'X', "Carteira de cobrança ou emissão do boleto"},
    {62, 62, '9', "Identificação da distribuição"},
    {63, 77, 'X', "Número do documento de cobrança"},
    {78, 85, '9', "Data de vencimento do título"},
    {86, 100, '9', "Valor nominal do título"},
    {101, 105, '9', "Agência encarregada da cobrança"},
    {106, 106, 'X', "Brancos"},
    {107, 108, '9', "Espécie do título"},
    {109, 109, 'X', "Identificação de título aceito/não aceito"},
    {110, 117, '9', "Data da emissão do título"},
    {118, 118, 'X', "Código do juros de mora"},
    {119, 126, '9', "Data do juros de mora"},
    {127, 141, '9', "Juros de mora por dia/taxa"},
    {142, 142, 'X', "Código do desconto 1"},
    {143, 150, '9', "Data do desconto 1"},
    {151, 165, '9', "Valor/percentual a ser concedido"},
    {166, 180, '9', "Valor do IOF a ser recolhido"},
    {181, 195, '9', "Valor do abatimento"},
    {196, 220, 'X', "Identificação do título na empresa"},
    {221, 221, 'X', "Código para protesto"},
    {222, 223, '9', "Número de dias para protesto"},
    {224, 224, 'X', "Código para baixa/devolução"},
    {225, 227, '9', "Número de dias para baixa/devolução"},
    {228, 229, '9', "Código da moeda"},
    {230, 239, '9', "Número do contrato da operação de crédito"},
    {240, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment Q, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoQ240Safra[] = {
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
    {129, 133, '9', "CEP do pagador"},
    {134, 136, '9', "Sufixo do CEP do pagador"},
    {137, 151, 'X', "Cidade do pagador"},
    {152, 153, 'X', "Unidade da federação do pagador"},
    {154, 154, '9', "Tipo de inscrição do sacador/avalista"},
    {155, 169, '9', "Número de inscrição do sacador/avalista"},
    {170, 209, 'X', "Nome do sacador/avalista"},
    {210, 212, '9', "Código do banco correspondente na compensação"},
    {213, 232, 'X', "Nosso número no banco correspondente"},
    {233, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment R, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoR240Safra[] = {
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
    {90, 99, 'X', "Informação ao pagador"},
    {100, 179, 'X', "Mensagens 3 e 4"},
    {180, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Header (type 0), CNAB 400 — Safra's collection layout.
constexpr TCampoCnab kHeader400Safra[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 2, '9', "Identificação do arquivo remessa"},
    {3, 9, 'X', "Literal remessa"},
    {10, 11, '9', "Código do serviço"},
    {12, 26, 'X', "Literal serviço"},
    {27, 31, '9', "Agência"},
    {32, 39, '9', "Conta"},
    {40, 40, 'X', "Dígito da conta"},
    {41, 46, 'X', "Brancos"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data da gravação"},
    {101, 391, 'X', "Brancos"},
    {392, 394, '9', "Número sequencial do arquivo"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Transaction record (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe400Safra[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição da empresa"},
    {4, 17, '9', "Número de inscrição da empresa"},
    {18, 22, '9', "Agência"},
    {23, 30, '9', "Conta"},
    {31, 31, 'X', "Dígito da conta"},
    {32, 37, 'X', "Brancos"},
    {38, 62, 'X', "Uso da empresa"},
    {63, 71, '9', "Nosso número"},
    {72, 85, 'X', "Brancos"},
    {86, 91, 'X', "Data dos juros de mora"},
    {92, 101, 'X', "Brancos"},
    {102, 102, '9', "Código de IOF sobre operações de seguro"},
    {103, 104, '9', "Identificação do tipo de moeda"},
    {105, 105, 'X', "Brancos"},
    {106, 107, '9', "Terceira instrução de cobrança"},
    {108, 108, 'X', "Identificação do tipo de carteira"},
    {109, 110, '9', "Identificação da ocorrência"},
    {111, 120, 'X', "Identificação do título na empresa"},
    {121, 126, '9', "Data de vencimento do título"},
    {127, 139, '9', "Valor nominal do título"},
    {140, 142, '9', "Código do banco"},
    {143, 147, '9', "Agência encarregada da cobrança"},
    {148, 149, 'B', "Espécie do título"},
    {150, 150, 'X', "Identificação de título aceito/não aceito"},
    {151, 156, '9', "Data da emissão do título"},
    {157, 158, '9', "Primeira instrução de cobrança"},
    {159, 160, '9', "Segunda instrução de cobrança"},
    {161, 173, '9', "Juros de mora por dia de atraso"},
    {174, 179, '9', "Data limite para concessão de desconto"},
    {180, 192, '9', "Valor do desconto concedido"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Multa ou valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do pagador"},
    {221, 234, '9', "Número de inscrição do pagador"},
    {235, 274, 'X', "Nome do pagador"},
    {275, 314, 'X', "Endereço do pagador"},
    {315, 324, 'X', "Bairro do pagador"},
    {325, 326, 'X', "Brancos"},
    {327, 334, 'X', "CEP do pagador"},
    {335, 349, 'X', "Cidade do pagador"},
    {350, 351, 'X', "UF do pagador"},
    {352, 381, 'X', "Nome do sacador/avalista"},
    {382, 384, '9', "Dias para baixa"},
    {385, 387, 'X', "Brancos"},
    {388, 388, '9', "Tipo de desconto"},
    {389, 391, '9', "Banco emitente do boleto"},
    {392, 394, '9', "Número sequencial do arquivo"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Trailer (type 9), CNAB 400 — same layout.
constexpr TCampoCnab kTrailer400Safra[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 368, 'X', "Brancos"},
    {369, 376, '9', "Quantidade de títulos"},
    {377, 391, '9', "Valor total dos títulos"},
    {392, 394, '9', "Número sequencial do arquivo"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TRegistroCnab kRegistrosSafra[] = {
    {"Header de arquivo", 240, Marca240('0'), kHeaderArquivo240Safra},
    {"Header de lote", 240, Marca240('1'), kHeaderLote240Safra},
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoP240Safra},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQ240Safra},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoR240Safra},
    // The trailers keep the FEBRABAN positions.
    {"Trailer de lote", 240, Marca240('5'), kTrailerLoteFebraban240},
    {"Trailer de arquivo", 240, Marca240('9'), kTrailerArquivoFebraban240},
    {"Header", 400, Marca400('0'), kHeader400Safra},
    {"Transação", 400, Marca400('1'), kDetalhe400Safra},
    {"Trailer", 400, Marca400('9'), kTrailer400Safra},
};
const TRegistroCnab& kRegHeaderArquivo240Safra = kRegistrosSafra[0];
const TRegistroCnab& kRegHeaderLote240Safra = kRegistrosSafra[1];
const TRegistroCnab& kRegP240Safra = kRegistrosSafra[2];
const TRegistroCnab& kRegQ240Safra = kRegistrosSafra[3];
const TRegistroCnab& kRegR240Safra = kRegistrosSafra[4];
const TRegistroCnab& kRegTrailerLote240Safra = kRegistrosSafra[5];
const TRegistroCnab& kRegTrailerArquivo240Safra = kRegistrosSafra[6];
const TRegistroCnab& kRegHeader400Safra = kRegistrosSafra[7];
const TRegistroCnab& kRegDetalhe400Safra = kRegistrosSafra[8];
const TRegistroCnab& kRegTrailer400Safra = kRegistrosSafra[9];

// Movement codes of the CNAB 240 remittance (the CNAB 400 one writes the movements read back).
std::string Movimento240Safra(TRUViTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaAlterarControleParticipante: return "07";
    case toRemessaAlterarNumeroControle: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaConcederDesconto: return "10";
    case toRemessaCancelarDesconto: return "11";
    case toRemessaCancelarInstrucaoProtesto: return "18";
    case toRemessaAlterarOutrosDados: return "31";
    case toRemessaNaoProtestar: return "98";
    default: return "01";
  }
}

// The especie codes of the CNAB 240 segment P and of the CNAB 400 record.
constexpr TEspecieBanco kEspecies240Safra[] = {{"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"},
                                          {"RC", "17"}, {"AP", "20"}, {"CH", "97"}, {"ND", "98"}};
constexpr TEspecieBanco kEspecies400Safra[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"}};

// The bank's abbreviations, or one of its codes as it stands.
std::string Especie240Safra(const std::string& especieDoc) {
  const std::string especie = rtl::Trim(especieDoc);
  if (const TEspecieBanco* e = ProcurarEspecie(kEspecies240Safra, especie)) return std::string(e->Codigo);
  for (const TEspecieBanco& e : kEspecies240Safra)
    if (e.Codigo == especie) return especie;
  throw rtl::Exception("Espécie de documento informada incorretamente!");
}

// Any other especie goes as given, its first two characters.
std::string Especie400Safra(const std::string& especieDoc) {
  const std::string especie = rtl::Trim(especieDoc);
  const TEspecieBanco* e = ProcurarEspecie(kEspecies400Safra, especie);
  return e ? std::string(e->Codigo) : rtl::UTF8Copy(especie, 1, 2);
}

// The FEBRABAN inscription kinds, "0" (not informed) for a person of no kind.
std::string Pessoa240(TRUViPessoa pessoa) {
  switch (pessoa) {
    case pFisica: return "1";
    case pJuridica: return "2";
    case pOutras: return "9";
    default: return "0";
  }
}

std::string Inscricao240(const TRUViCedente& c) { return c.TipoInscricao == pJuridica ? "2" : "1"; }

rtl::TDateTime DataDe(const TLinhasRetorno& retorno, std::string_view linha, int coluna, int digitosAno) {
  return Data(retorno, linha, coluna, coluna + 2, coluna + 4, digitosAno);
}

}  // namespace

std::span<const TRegistroCnab> TRUViBancoSafra::RegistrosCnab() const { return kRegistrosSafra; }

std::string TRUViBancoSafra::AgenciaCnab240() { return rtl::PadRight(Cedente().Agencia(), 5, '0'); }

std::string TRUViBancoSafra::NumeroRemessa400() const {
  // The field has three digits: a remittance number beyond 999 keeps its last three.
  return rtl::IntToStrZero(FNumeroRemessa % 1000, 3);
}

std::string TRUViBancoSafra::GerarRegistroHeader240(int numeroRemessa) {
  FNumeroRemessa = numeroRemessa;
  FSequencia = 0;
  FQuantidadeCobrancaSimples = FQuantidadeCobrancaVinculada = 0;
  FQuantidadeCobrancaCaucionada = FQuantidadeCobrancaDescontada = 0;
  FValorCobrancaSimples = FValorCobrancaVinculada = FValorCobrancaCaucionada = FValorCobrancaDescontada = 0;
  const TRUViCedente& c = Cedente();
  const rtl::TDateTime agora = Agora();
  const std::string inscricao = Inscricao240(c);
  const std::string documento = Documento(c.CNPJCPF());
  const std::string agencia = AgenciaCnab240();
  const std::string conta = rtl::Trim(c.Conta());
  const std::string remessa = std::to_string(numeroRemessa);
  const std::string arquivo =
      MontarRegistro(kRegHeaderArquivo240Safra,
                     {"422", "0000", "0", "", inscricao, documento, "", agencia, "", conta, c.ContaDigito, "",
                      c.NomeCedente, "BANCO SAFRA S/A", "", "1", DataCnab(agora, "ddmmyyyy"),
                      rtl::FormatDateTime("hhnnss", agora), remessa, std::to_string(fpLayoutVersaoArquivo), "01600",
                      ""});
  return rtl::UpperCase(
      arquivo + "\r\n" +
      MontarRegistro(kRegHeaderLote240Safra,
                     {"422", "0001", "1", "R", "01", "", std::to_string(fpLayoutVersaoLote), "", inscricao, documento,
                      "", agencia, "", conta, c.ContaDigito, "", c.NomeCedente, "", remessa,
                      DataCnab(agora, "ddmmyyyy"), DataCnab(Boleto().DataCreditoLanc, "ddmmyyyy"), ""}));
}

std::string TRUViBancoSafra::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const std::string movimento = Movimento240Safra(titulo.OcorrenciaOriginal.Tipo);
  const std::string especie = Especie240Safra(titulo.EspecieDoc);

  // Protest: a protest date with days keeps a protest code of the bank's, or takes the code of
  // the kind of days; anything else does not protest.
  std::string diasProtesto = "00";
  if (titulo.DataProtesto != 0 && titulo.DiasDeProtesto > 0) {
    static constexpr std::string_view kCodigos[] = {"1", "2", "4", "5", "8", "9"};
    bool manter = false;
    for (const std::string_view k : kCodigos) manter = manter || titulo.Instrucao1 == k;
    if (!manter)
      titulo.Instrucao1 = titulo.TipoDiasProtesto == diCorridos ? "1" : titulo.TipoDiasProtesto == diUteis ? "2" : "0";
    diasProtesto = std::to_string(titulo.DiasDeProtesto);
  } else {
    titulo.Instrucao1 = "3";
  }

  // Portfolio code, and the title counted in its portfolio; a kind without a code is written
  // blank and counted nowhere.
  std::string carteira;
  const auto contar = [&](const char* codigo, int& quantidade, rtl::Currency& valor) {
    carteira = codigo;
    ++quantidade;
    valor += titulo.ValorDocumento();
  };
  switch (c.CaracTitulo) {
    case tcSimples: contar("1", FQuantidadeCobrancaSimples, FValorCobrancaSimples); break;
    case tcVinculada: contar("5", FQuantidadeCobrancaVinculada, FValorCobrancaVinculada); break;
    case tcCaucionada: contar("3", FQuantidadeCobrancaCaucionada, FValorCobrancaCaucionada); break;
    case tcDescontada: contar("4", FQuantidadeCobrancaDescontada, FValorCobrancaDescontada); break;
    default: break;
  }
  const bool versao60 = fpLayoutVersaoLote == 60;
  const std::string campo61 = versao60 ? (c.ResponEmissao == tbBancoEmite ? "1" : "2") : carteira;
  const std::string campo62 = versao60 ? (c.IdentDistribuicao == tbClienteDistribui ? "2" : "1") : "2";

  const bool comJuros = titulo.ValorMoraJuros > 0;
  const std::string codigoMora = comJuros ? (titulo.CodigoMora().empty() ? "1" : titulo.CodigoMora()) : "3";
  const std::string valorMora =
      codigoMora == "2" ? DefineValorMoraJuros(15, titulo) : Centavos(titulo.ValorMoraJuros);
  std::string codigoDesconto;  // a kind the bank has no code for is written blank
  switch (titulo.TipoDesconto) {
    case tdNaoConcederDesconto: codigoDesconto = "0"; break;
    case tdValorFixoAteDataInformada: codigoDesconto = "1"; break;
    case tdPercentualAteDataInformada: codigoDesconto = "2"; break;
    default: break;
  }
  const std::string nossoNumero = titulo.NossoNumero();
  const std::string agencia = AgenciaCnab240();
  const std::string seq = std::to_string(++FSequencia);
  std::string registros = MontarRegistro(
      kRegP240Safra,
      {"422", "0001", "3", seq, "P", "", movimento, agencia, c.AgenciaDigito, rtl::Trim(c.Conta()),
       c.ContaDigito, "", nossoNumero, titulo.Carteira(), c.TipoCarteira == tctRegistrada ? "1" : "2",
       c.TipoDocumento == 2 ? "2" : "1", campo61, campo62,
       titulo.NumeroDocumento.empty() ? nossoNumero : titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyyyy"),
       Centavos(titulo.ValorDocumento()), agencia, "", especie, titulo.Aceite == atSim ? "A" : "N",
       DataCnab(titulo.DataDocumento, "ddmmyyyy"), codigoMora, DefineDataMoraJuros(titulo, "ddmmyyyy"), valorMora,
       codigoDesconto, DefineDataDesconto(titulo, "ddmmyyyy"), Centavos(titulo.ValorDesconto),
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), titulo.SeuNumero, titulo.Instrucao1,
       diasProtesto, rtl::Trim(titulo.Instrucao2),
       titulo.DataBaixa != 0 ? std::to_string(DiasEntre(titulo.Vencimento(), titulo.DataBaixa)) : "0", "09",
       "0000000000", ""});
  if (movimento != "01") return registros;

  const TRUViSacado& s = titulo.Sacado;
  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  const std::string cep = rtl::OnlyNumber(s.CEP);
  registros += "\r\n" + MontarRegistro(kRegQ240Safra, {"422", "0001", "3", std::to_string(++FSequencia), "Q", "", movimento,
                                                  Pessoa240(s.Pessoa), Documento(s.CNPJCPF), rtl::Trim(s.NomeSacado),
                                                  s.Logradouro + " " + s.Numero + " " + s.Complemento,
                                                  rtl::Trim(s.Bairro), rtl::Copy(cep, 1, 5), rtl::Copy(cep, 6, 3),
                                                  rtl::Trim(s.Cidade), s.UF,
                                                  a.CNPJCPF.empty() ? "0" : Pessoa240(a.Pessoa), Documento(a.CNPJCPF),
                                                  a.NomeAvalista, "422", nossoNumero, ""});
  const bool comMulta = titulo.PercentualMulta > 0;
  registros += "\r\n" + MontarRegistro(kRegR240Safra, {"422", "0001", "3", std::to_string(++FSequencia), "R", "", movimento,
                                                  "0", "0", "0", "0", "0", "0",
                                                  comMulta ? (titulo.MultaValorFixo ? "1" : "2") : "0",
                                                  comMulta ? DataCnab(titulo.DataMulta, "ddmmyyyy") : "0",
                                                  comMulta ? Centavos(titulo.PercentualMulta) : "0", "",
                                                  LinhasMensagem(titulo.Mensagem, 1, 2), ""});
  return registros;
}

std::string TRUViBancoSafra::GerarRegistroTrailler240(rtl::TStringList&) {
  const std::string lote =
      MontarRegistro(kRegTrailerLote240Safra,
                     {"422", "0001", "5", "", std::to_string(FSequencia + 2), std::to_string(FQuantidadeCobrancaSimples),
                      Centavos(FValorCobrancaSimples), std::to_string(FQuantidadeCobrancaVinculada),
                      Centavos(FValorCobrancaVinculada), std::to_string(FQuantidadeCobrancaCaucionada),
                      Centavos(FValorCobrancaCaucionada), std::to_string(FQuantidadeCobrancaDescontada),
                      Centavos(FValorCobrancaDescontada), "", ""});
  return lote + "\r\n" +
         MontarRegistro(kRegTrailerArquivo240Safra,
                        {"422", "9999", "9", "", "1", std::to_string(FSequencia + 4), "0", ""});
}

void TRUViBancoSafra::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  ValorTotalRemessa400 = 0;
  QuantidadeTitulosRemessa400 = 0;
  FNumeroRemessa = numeroRemessa;
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegHeader400Safra, {"0", "1", "REMESSA", "01", "COBRANCA", Agencia(), Conta(), ContaDigito(), "",
                      Cedente().NomeCedente, "422", "BANCO SAFRA", DataCnab(Agora(), "ddmmyy"), "",
                      NumeroRemessa400(), "1"})));
}

void TRUViBancoSafra::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const std::string movimento = EscreverCodigo(kMovimentosLidosSafra, titulo.OcorrenciaOriginal.Tipo);
  const int instrucao3 = InteiroDef(titulo.Instrucao3, 0);
  const auto comeca16 = [](const std::string& instrucao) { return rtl::Copy(instrucao, 1, 2) == "16"; };
  // A registration with a fine instruction carries the fine where the rebate would go.
  const std::string multaOuAbatimento =
      movimento == "01" && titulo.PercentualMulta > 0 && (comeca16(titulo.Instrucao1) || comeca16(titulo.Instrucao2))
          ? DataCnab(titulo.DataMulta, "ddmmyy") + rtl::IntToStrZero(rtl::Round(titulo.PercentualMulta * 100.0L), 4) +
                "000"
          : Centavos(titulo.ValorAbatimento);
  const TRUViSacado& s = titulo.Sacado;
  const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "03";
  std::string desconto;
  switch (titulo.TipoDesconto) {
    case tdValorFixoAteDataInformada: desconto = "1"; break;
    case tdPercentualAteDataInformada: desconto = "2"; break;
    case tdValorAntecipacaoDiaCorrido: desconto = "3"; break;
    case tdPercentualSobreValorNominalDiaCorrido: desconto = "5"; break;
    default: desconto = "0"; break;
  }
  const rtl::TDateTime vencimento = titulo.Vencimento();
  const std::string diasBaixa = rtl::DateOf(titulo.DataBaixa) > rtl::DateOf(vencimento)
                                    ? std::to_string(DiasEntre(vencimento, titulo.DataBaixa))
                                    : "0";
  remessa.Add(MontarRegistro(
      kRegDetalhe400Safra,
      {"1", c.TipoInscricao == pJuridica ? "02" : "01", Documento(c.CNPJCPF()), Agencia(), Conta(), ContaDigito(), "",
       titulo.SeuNumero, NossoNumero(titulo), "",
       titulo.DataMoraJuros != 0 ? DataCnab(titulo.DataMoraJuros, "ddmmyy") : "", "", "0", "00", "",
       std::to_string(instrucao3), titulo.Carteira(), movimento, titulo.NumeroDocumento,
       DataCnab(vencimento, "ddmmyy"), Centavos(titulo.ValorDocumento()), "422", "00000",
       Especie400Safra(titulo.EspecieDoc), titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyy"),
       ZerosEsquerda(rtl::Trim(titulo.Instrucao1), 2),
       instrucao3 >= 1 ? "10" : ZerosEsquerda(rtl::Trim(titulo.Instrucao2), 2), Centavos(titulo.ValorMoraJuros),
       DataCnab(titulo.DataDesconto, "ddmmyy"), Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF),
       multaOuAbatimento, pessoa, Documento(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero, s.Bairro, "",
       rtl::OnlyNumber(s.CEP), s.Cidade, s.UF, s.SacadoAvalista.NomeAvalista, diasBaixa, "", desconto, "422",
       NumeroRemessa400(), std::to_string(remessa.Count() + 1)}));
  ValorTotalRemessa400 += titulo.ValorDocumento();
  ++QuantidadeTitulosRemessa400;
}

void TRUViBancoSafra::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegTrailer400Safra, {"9", "", std::to_string(QuantidadeTitulosRemessa400),
                                              Centavos(ValorTotalRemessa400), NumeroRemessa400(),
                                              std::to_string(remessa.Count() + 1)}));
}

void TRUViBancoSafra::LerRetorno240(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 1, 3, -1) != 422) RetornoDeOutroBanco();
  boleto.DataArquivo = DataDe(retorno, header, 144, 4);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 158, 163));
  const std::string documento = Documento(Texto(header, 19, 32));
  ValidarDadosRetorno("", "", false, documento);
  // The agreement is columns 33-41 without their leading zeros, never fewer than one character.
  const std::string convenio = SemZerosEsquerda(rtl::Trim(Texto(header, 33, 41)));
  LerCedenteHeader240(header, documento, convenio.empty() ? "0" : convenio);

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  TRUViTitulo* titulo = nullptr;
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 8, 8) != "3") continue;
    const std::string_view segmento = Coluna(linha, 14, 14);
    if (segmento == "T") {
      TRUViTitulo& t = boleto.CriarTituloNaLista();
      titulo = &t;
      t.SeuNumero = Texto(linha, 106, 130);
      t.NumeroDocumento = Texto(linha, 59, 73);
      t.SetCarteira(Texto(linha, 58, 58));
      t.SetVencimento(DataDe(retorno, linha, 74, 4));
      t.SetValorDocumento(Valor(linha, 82, 96));
      t.SetNossoNumero(Texto(linha, 38, 37 + fpTamanhoMaximoNossoNum));
      t.ValorDespesaCobranca = Valor(linha, 199, 213);
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 16, 17)));
      for (int coluna = 214; coluna <= 222; coluna += 2) {
        const std::string motivo = Texto(linha, coluna, coluna + 1);
        if (rtl::Trim(motivo).empty()) continue;
        t.MotivoRejeicaoComando.Add(motivo);
        t.DescricaoMotivoRejeicaoComando.Add(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, InteiroDef(motivo, 0)));
      }
    } else if (segmento == "U" && titulo) {
      LerSegmentoU240(retorno, linha, *titulo);
    }
  }
}

void TRUViBancoSafra::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != 422) RetornoDeOutroBanco();
  const std::string codigoEmpresa = TextoTrim(header, 27, 40);
  const std::string nome = TextoTrim(header, 47, 76);
  boleto.DataArquivo = DataDe(retorno, header, 95, 2);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 392, 394));
  const std::string_view primeira = retorno[1];
  const std::string agencia = TextoTrim(primeira, 18, 22);
  const std::string agenciaDigito = TextoTrim(primeira, 22, 22);
  const std::string conta = TextoTrim(primeira, 23, 22 + fpTamanhoConta);
  const std::string contaDigito = Texto(primeira, 31, 31);
  const std::string documento = Texto(primeira, 4, 17);

  TRUViCedente& cedente = Cedente();
  ValidarDadosRetorno(agencia, conta);
  if (!boleto.LeCedenteRetorno && codigoEmpresa != ZerosEsquerda(cedente.CodigoCedente, 14))
    throw rtl::Exception("Código da Empresa do arquivo inválido");
  cedente.TipoInscricao = Inteiro(primeira, 2, 3) == 1 ? pFisica : pJuridica;
  if (boleto.LeCedenteRetorno) {
    DocumentoCedenteRetorno(documento);
    cedente.CodigoCedente = codigoEmpresa;
    cedente.NomeCedente = nome;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = agenciaDigito;
    cedente.SetConta(conta);
    cedente.ContaDigito = contaDigito;
  }

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.SetNossoNumero(Texto(linha, 63, 71));
    const int ocorrencia = static_cast<int>(Inteiro(linha, 109, 110));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    t.SetCarteira(Texto(linha, 108, 108));
    t.DataOcorrencia = DataDe(retorno, linha, 111, 2);
    if (ocorrencia == 3) {
      t.MotivoRejeicaoComando.Add(Texto(linha, 105, 107));
      t.DescricaoMotivoRejeicaoComando.Add(
          CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, static_cast<int>(Inteiro(linha, 105, 107))));
    }
    t.NumeroDocumento = Texto(linha, 117, 126);
    if (Coluna(linha, 147, 148) != "00") t.SetVencimento(DataDe(retorno, linha, 147, 2));
    t.EspecieDoc = Texto(linha, 174, 175);
    if (Coluna(linha, 296, 297) != "00") t.DataCredito = DataDe(retorno, linha, 296, 2);
    LerValoresDetalhe400(linha, t);
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.ValorOutrasDespesas = Valor(linha, 189, 201);
  }
}

}  // namespace boleto
