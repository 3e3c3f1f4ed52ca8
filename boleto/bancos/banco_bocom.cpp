#include "boleto/bancos/banco_bocom.h"

#include <vector>

#include "boleto/banco_class_internal.h"
#include "boleto/bancos/banco_citibank.h"
#include "boleto/boleto.h"
#include "boleto/cnab.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TOcorrenciaBanco kOcorrenciasBocom[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação Normal"),
    Ocorrencia(9, toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"),
    Ocorrencia(10, toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instruções da Agência"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após baixa ou Título não registrado"),
    Ocorrencia(24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada Rejeitada por CEP Irregular"),
    Ocorrencia(27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-Débito de tarifas/custas"),
    Ocorrencia(29, toRetornoOcorrenciasDoSacado, "29-Ocorrências do Pagador"),
    Ocorrencia(30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"),
    Ocorrencia(32, toRetornoInstrucaoRejeitada, "32-Instrução Rejeitada"),
    Ocorrencia(35, toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasBocom{
    .Comum = kOcorrenciasBocom,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
};

// Movements: some kinds are read from a code they are not written as.
constexpr TOcorrenciaBanco kMovimentosBocom[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(3, toRemessaProtestoFinsFalimentares),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(7, toRemessaAlterarControleParticipante),
    Ocorrencia(8, toRemessaAlterarNumeroControle),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(18, toRemessaCancelarInstrucaoProtestoBaixa),
    Ocorrencia(19, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(20, toRemessaAlterarValorTitulo),
    SoLeitura(22, toRemessaTransfCessaoCreditoIDProd10),
    Ocorrencia(23, toRemessaTransferenciaCarteira),
    Ocorrencia(24, toRemessaDevTransferenciaCarteira),
    Ocorrencia(31, toRemessaOutrasOcorrencias),
    SoLeitura(68, toRemessaAcertarRateioCredito),
    SoLeitura(69, toRemessaCancelarRateioCredito),
};
constexpr TTabelaOcorrencias kTabelaMovimentosBocom{
    .Comum = kMovimentosBocom,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TMotivo kMotivosBocomAlteracaoOutrosDadosRejeitada[] = {
    {1, "01-Código do Banco inválido"},
    {4, "04-Código de ocorrência não permitido para a carteira"},
    {5, "05-Código da ocorrência não numérico"},
    {8, "08-Nosso número inválido"},
    {15, "15-Característica da cobrança incompatível"},
    {16, "16-Data de vencimento inválido"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {24, "24-Data de emissão Inválida"},
    {26, "26-Código de juros de mora inválido"},
    {27, "27-Valor/taxa de juros de mora inválido"},
    {28, "28-Código de desconto inválido"},
    {29, "29-Valor do desconto maior/igual ao valor do Título"},
    {30, "30-Desconto a conceder não confere"},
    {31, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {32, "32-Valor do IOF inválido"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o Título"},
    {40, "40-Título com ordem de protesto emitido"},
    {42, "42-Código para baixa/devolução inválido"},
    {46, "46-Tipo/número de inscrição do pagador inválidos"},
    {48, "48-Cep Inválido"},
    {53, "53-Tipo/Número de inscrição do beneficiário final inválidos"},
    {54, "54-Beneficiário Final não informado"},
    {57, "57-Código da multa inválido"},
    {58, "58-Data da multa inválida"},
    {60, "60-Movimento para Título não cadastrado"},
    {79, "79-Data de Juros de mora Inválida"},
    {80, "80-Data do desconto inválida"},
    {85, "85-Título com Pagamento Vinculado."},
    {88, "88-E-mail Pagador não lido no prazo 5 dias"},
    {91, "91-E-mail Pagador não recebido"},
};
constexpr TMotivo kMotivosBocomBaixadoInstAgencia[] = {
    {0, "00-Baixado conforme instrucoes na agencia"},
    {14, "14-Titulo protestado"},
    {15, "15-Titulo excluido"},
    {16, "16-Titulo baixado pelo banco por decurso de prazo"},
    {20, "20-Titulo baixado e transferido para desconto"},
};
constexpr TMotivo kMotivosBocomBaixadoViaArquivo[] = {
    {0, "00-Ocorrencia aceita"},
    {10, "10-Baixa comandada pelo cliente"},
};
constexpr TMotivo kMotivosBocomBaixaRejeitada[] = {
    {4, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {7, "07-Agencia/Conta/Digito invalidos"},
    {8, "08-Nosso numero invalido"},
    {10, "10-Carteira invalida"},
    {15, "15-Carteira/Agencia/Conta/Nosso Numero invalidos"},
    {40, "40-Titulo com ordem de protesto emitido"},
    {42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {60, "60-Movimento para titulo nao cadastrado"},
    {77, "70-Transferencia para desconto nao permitido para a carteira"},
    {85, "85-Titulo com pagamento vinculado"},
};
constexpr TMotivo kMotivosBocomComandoRecusado[] = {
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
    {28, "28-Código de desconto via Telebradesco inválido"},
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
    {45, "45-Nome do Pagador não informado"},
    {46, "46-Tipo/número de inscrição do Pagador inválidos"},
    {47, "47-Endereço do Pagador não informado"},
    {48, "48-CEP Inválido"},
    {50, "50-CEP referente a um Banco correspondente"},
    {53, "53-Tipo de inscrição do Beneficiário Final inválidos"},
    {60, "60-Movimento para Título não cadastrado"},
    {85, "85-Título com pagamento vinculado"},
    {86, "86-Seu número inválido"},
    {94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
    {97, "97-Instrução não permitida título negativado"},
    {98, "98-Inclusão Bloqueada face a determinação Judicial"},
    {99, "99-Telefone beneficiário não informado / inconsistente"},
};
constexpr TMotivo kMotivosBocomDebitoTarifas[] = {
    {2, "02-Tarifa de permanência título cadastrado"},
    {3, "03-Tarifa de sustação/Excl Negativação"},
    {4, "04-Tarifa de protesto/Incl Negativação"},
    {5, "05-Tarifa de outras instrucoes"},
    {6, "06-Tarifa de outras ocorrências"},
    {8, "08-Custas de protesto"},
    {12, "12-Tarifa de registro"},
    {13, "13-Tarifa titulo pago no Bradesco"},
    {14, "14-Tarifa titulo pago compensacao"},
    {15, "15-Tarifa título baixado não pago"},
    {16, "16-Tarifa alteracao de vencimento"},
    {17, "17-Tarifa concessão abatimento"},
    {18, "18-Tarifa cancelamento de abatimento"},
    {19, "19-Tarifa concessão desconto"},
    {20, "20-Tarifa cancelamento desconto"},
    {21, "21-Tarifa título pago cics"},
    {22, "22-Tarifa título pago Internet"},
    {23, "23-Tarifa título pago term. gerencial serviços"},
    {24, "24-Tarifa título pago Pág-Contas"},
    {25, "25-Tarifa título pago Fone Fácil"},
    {26, "26-Tarifa título Déb. Postagem"},
    {27, "27-Tarifa impressão de títulos pendentes"},
    {28, "28-Tarifa título pago BDN"},
    {29, "29-Tarifa título pago Term. Multi Funcao"},
    {30, "30-Impressão de títulos baixados"},
    {31, "31-Impressão de títulos pagos"},
    {32, "32-Tarifa título pago Pagfor"},
    {33, "33-Tarifa reg/pgto – guichê caixa"},
    {34, "34-Tarifa título pago retaguarda"},
    {35, "35-Tarifa título pago Subcentro"},
    {36, "36-Tarifa título pago Cartao de Credito"},
    {37, "37-Tarifa título pago Comp Eletrônica"},
    {38, "38-Tarifa título Baix. Pg. Cartorio"},
    {39, "39-Tarifa título baixado acerto BCO"},
    {40, "40-Baixa registro em duplicidade"},
    {41, "41-Tarifa título baixado decurso prazo"},
    {42, "42-Tarifa título baixado Judicialmente"},
    {43, "43-Tarifa título baixado via remessa"},
    {44, "44-Tarifa título baixado rastreamento"},
    {45, "45-Tarifa título baixado conf. Pedido"},
    {46, "46-Tarifa título baixado protestado"},
    {47, "47-Tarifa título baixado p/ devolucao"},
    {48, "48-Tarifa título baixado franco pagto"},
    {49, "49-Tarifa título baixado SUST/RET/CARTÓRIO"},
    {50, "50-Tarifa título baixado SUS/SEM/REM/CARTÓRIO"},
    {51, "51-Tarifa título transferido desconto"},
    {52, "52-Cobrado baixa manual"},
    {53, "53-Baixa por acerto cliente"},
    {54, "54-Tarifa baixa por contabilidade"},
    {55, "55-Tarifa tentativa cons deb aut"},
    {56, "56-Consulta informações via internet"},
    {57, "57-Arquivo retorno via internet"},
    {58, "58-Tarifa emissão Papeleta"},
    {59, "59-Tarifa fornec papeleta semi preenchida"},
    {60, "60-Acondicionador de papeletas (RPB)S"},
    {61, "61-Acond. De papelatas (RPB)s PERSONAL"},
    {62, "62-Papeleta formulário branco"},
    {63, "63-Formulário A4 serrilhado"},
    {64, "64-Fornecimento de softwares transmiss"},
    {65, "65-Fornecimento de softwares consulta"},
    {66, "66-Fornecimento Micro Completo"},
    {67, "67-Fornecimento MODEN"},
    {68, "68-Fornecimento de máquina FAX"},
    {69, "69-Fornecimento de maquinas oticas"},
    {70, "70-Fornecimento de Impressoras"},
    {71, "71-Reativação de título"},
    {72, "72-Alteração de produto negociado"},
    {73, "73-Tarifa emissao de contra recibo"},
    {74, "74-Tarifa emissao 2ª via papeleta"},
    {75, "75-Tarifa regravação arquivo retorno"},
    {76, "76-Arq. Títulos a vencer mensal"},
    {77, "77-Listagem auxiliar de crédito"},
    {78, "78-Tarifa cadastro cartela instrução permanente"},
    {79, "79-Canalização de Crédito"},
    {80, "80-Cadastro de Mensagem Fixa"},
    {81, "81-Tarifa reapresentação automática título"},
    {82, "82-Tarifa registro título déb. Automático"},
    {83, "83-Tarifa Rateio de Crédito"},
    {84, "84-Emissão papeleta sem valor"},
    {85, "85-Sem uso"},
    {86, "86-Cadastro de reembolso de diferença"},
    {87, "87-Relatório fluxo de pagto"},
    {88, "88-Emissão Extrato mov. Carteira"},
    {89, "89-Mensagem campo local de pagto"},
    {90, "90-Cadastro Concessionária serv. Publ."},
    {91, "91-Classif. Extrato Conta Corrente"},
    {92, "92-Contabilidade especial"},
    {93, "93-Realimentação pagto"},
    {94, "94-Repasse de Créditos"},
    {95, "95-Tarifa reg. pagto Banco Postal"},
    {96, "96-Tarifa reg. Pagto outras mídias"},
    {97, "97-Tarifa Reg/Pagto – Net Empresa"},
    {98, "98-Tarifa título pago vencido"},
    {99, "99-TR Tít. Baixado por decurso prazo"},
    {100, "100-Arquivo Retorno Antecipado"},
    {101, "101-Arq retorno Hora/Hora"},
    {102, "102-TR. Agendamento Déb Aut"},
    {103, "103-TR. Tentativa cons Déb Aut"},
    {104, "104-TR Crédito on-line"},
    {105, "105-TR. Agendamento rat. Crédito"},
    {106, "106-TR Emissão aviso rateio"},
    {107, "107-Extrato de protesto"},
};
constexpr TMotivo kMotivosBocomDesagendamentoDebitoAutomatico[] = {
    {81, "81-Tentativas esgotadas, baixado"},
    {82, "82-Tentativas esgotadas, pendente"},
    {83, "83-Cancelado pelo Pagador e Mantido Pendente, conforme negociação"},
    {84, "84-Cancelado pelo Pagador e baixado, conforme negociação"},
};
constexpr TMotivo kMotivosBocomEntradaRejeitaCEPIrregular[] = {
    {48, "48-CEP invalido"},
};
constexpr TMotivo kMotivosBocomLiquidado[] = {
    {0, "00-Titulo pago com dinheiro"},
    {15, "15-Titulo pago com cheque"},
    {42, "42-Rateio não efetuado"},
};
constexpr TMotivo kMotivosBocomLiquidadoAposBaixaOuNaoRegistro[] = {
    {0, "00-Pago com dinheiro"},
    {15, "15-Pago com cheque"},
};
constexpr TMotivo kMotivosBocomLiquidadoEmCartorio[] = {
    {0, "00-Pago com dinheiro"},
    {15, "15-Pago com cheque"},
};
constexpr TMotivo kMotivosBocomOcorrenciasDoSacado[] = {
    {78, "78-Pagador alega que faturamento e indevido"},
    {116, "116-Pagador aceita/reconhece o faturamento"},
};
constexpr TMotivo kMotivosBocomRegistroConfirmado[] = {
    {0, "00-Ocorrencia aceita"},
    {1, "01-Codigo de banco inválido"},
    {4, "04-Código do movimentacao nao permitido para a carteira"},
    {15, "15-Caracteristicas de Cobranca Imcompativeis"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {21, "21-Espécie do Título inválido"},
    {24, "24-Data da emissão inválida"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido para protesto não permitido para título"},
    {43, "43-Prazo para baixa e devolução inválido"},
    {45, "45-Nome do Pagador inválido"},
    {46, "46-Tipo/num. de inscrição do Pagador inválidos"},
    {47, "47-Endereço do Pagador não informado"},
    {48, "48-CEP invalido"},
    {50, "50-CEP referente a Banco correspondente"},
    {53, "53-Nº de inscrição do Beneficiário Final inválidos (CPF/CNPJ)"},
    {54, "54-Beneficiário Final não informado"},
    {67, "67-Débito automático agendado"},
    {68, "68-Débito não agendado - erro nos dados de remessa"},
    {69, "69-Débito não agendado - Pagador não consta no cadastro de autorizante"},
    {70, "70-Débito não agendado - Cedente não autorizado pelo Pagador"},
    {71, "71-Débito não agendado - Cedente não participa da modalidade de débito automático"},
    {72, "72-Débito não agendado - Código de moeda diferente de R$"},
    {73, "73-Débito não agendado - Data de vencimento inválida"},
    {75, "75-Débito não agendado - Tipo do número de inscrição do pagador debitado inválido"},
    {76, "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as empresas cadastradas nessa condição"},
    {86, "86-Seu número do documento inválido"},
    {89, "89-Email pagador nao enviado - Titulo com debito automatico"},
    {90, "90-Email pagador nao enviado - Titulo com cobranca sem registro"},
};
constexpr TMotivo kMotivosBocomRegistroRecusado[] = {
    {2, "02-Codigo do registro detalhe invalido"},
    {3, "03-Codigo da Ocorrencia Invalida"},
    {4, "04-Codigo da Ocorrencia nao permitida para a carteira"},
    {5, "05-Codigo de Ocorrencia nao numerico"},
    {7, "Agencia\\Conta\\Digito invalido"},
    {8, "Nosso numero invalido"},
    {9, "Nosso numero duplicado"},
    {10, "Carteira invalida"},
    {13, "Idetificacao da emissao do boleto invalida"},
    {16, "Data de vencimento invalida"},
    {18, "Vencimento fora do prazo de operacao"},
    {20, "Valor do titulo invalido"},
    {21, "Especie do titulo invalida"},
    {22, "Especie nao permitida para a carteira"},
    {24, "Data de emissao invalida"},
    {28, "Codigo de desconto invalido"},
    {38, "Prazo para protesto invalido"},
    {44, "Agencia cedente nao prevista"},
    {45, "Nome cedente nao informado"},
    {46, "Tipo/numero inscricao pagador invalido"},
    {47, "Endereco pagador nao informado"},
    {48, "CEP invalido"},
    {50, "CEP irregular - Banco correspondente"},
    {63, "Entrada para titulo ja cadastrado"},
    {65, "Limite excedido"},
    {66, "Numero autorizacao inexistente"},
    {68, "Debito nao agendado - Erro nos dados da remessa"},
    {69, "Debito nao agendado - Pagador nao consta no cadastro de autorizante"},
    {70, "Debito nao agendado - Cedente nao autorizado pelo pagador"},
    {71, "Debito nao agendado - Cedente nao participa de debito automatico"},
    {72, "Debito nao agendado - Codigo de moeda diferente de R$"},
    {73, "Debito nao agendado - Data de vencimento invalida"},
    {74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
    {75, "Debito nao agendado - Tipo de numero de inscricao de debitado invalido"},
};

std::span<const TMotivo> MotivosBocom(TRUViTipoOcorrencia tipo) {
  switch (tipo) {
    case toRetornoAlteracaoOutrosDadosRejeitada: return kMotivosBocomAlteracaoOutrosDadosRejeitada;
    case toRetornoBaixadoInstAgencia: return kMotivosBocomBaixadoInstAgencia;
    case toRetornoBaixadoViaArquivo: return kMotivosBocomBaixadoViaArquivo;
    case toRetornoBaixaRejeitada: return kMotivosBocomBaixaRejeitada;
    case toRetornoComandoRecusado: return kMotivosBocomComandoRecusado;
    case toRetornoDebitoTarifas: return kMotivosBocomDebitoTarifas;
    case toRetornoDesagendamentoDebitoAutomatico: return kMotivosBocomDesagendamentoDebitoAutomatico;
    case toRetornoEntradaRejeitaCEPIrregular: return kMotivosBocomEntradaRejeitaCEPIrregular;
    case toRetornoLiquidado: return kMotivosBocomLiquidado;
    case toRetornoLiquidadoAposBaixaOuNaoRegistro: return kMotivosBocomLiquidadoAposBaixaOuNaoRegistro;
    case toRetornoLiquidadoEmCartorio: return kMotivosBocomLiquidadoEmCartorio;
    case toRetornoOcorrenciasDoSacado: return kMotivosBocomOcorrenciasDoSacado;
    case toRetornoRegistroConfirmado: return kMotivosBocomRegistroConfirmado;
    case toRetornoRegistroRecusado: return kMotivosBocomRegistroRecusado;
    default: return {};
  }
}


TDadosBanco DadosBocom() {
  TDadosBanco d = TRUViBancoBradesco::Dados();
  d.NumeroCorrespondente = 107;
  d.DensidadeGravacao = "01600000";
  d.OrientacoesBanco = "Crédito cedido ao BANCO BOCOM BBM S/A. Pagamento somente por este boleto.";
  d.Ocorrencias = &kTabelaOcorrenciasBocom;
  d.MovimentosLidos = &kTabelaMovimentosBocom;
  d.MovimentosEscritos = &kTabelaMovimentosBocom;
  return d;
}

constexpr TCampoCnab kHeader400Bocom[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 26, 'X', "Identificação do serviço"},
    {27, 46, 'X', "Código da empresa"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 108, 'X', "Brancos"},
    {109, 110, 'B', "Parâmetro de movimento"},
    {111, 117, '9', "Número da remessa"},
    {118, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

}  // namespace

TRUViBancoBocomBBM::TRUViBancoBocomBBM(TRUViBanco& owner) : TRUViBancoBradesco(owner, DadosBocom()) {}

std::span<const TRegistroCnab> TRUViBancoBocomBBM::RegistrosCnab() const {
  static const std::vector<TRegistroCnab> registros = RegistrosComHeader400(kHeader400Bocom);
  return registros;
}

std::string TRUViBancoBocomBBM::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) {
  const TMotivo* m = ProcurarMotivo(MotivosBocom(tipo), InteiroDef(codMotivo, 999));
  return m ? std::string(m->Texto) : codMotivo + " - Outros Motivos";
}

std::string TRUViBancoBocomBBM::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  const TMotivo* m = ProcurarMotivo(MotivosBocom(tipo), codMotivo);
  return m ? std::string(m->Texto) : MotivoNaoListado(codMotivo, 2);
}

std::string TRUViBancoBocomBBM::CodigoBancoRegistro1() const { return "237"; }

std::string TRUViBancoBocomBBM::GerarRegistroHeader240(int) {
  throw rtl::Exception("Não permitido para o layout deste banco.");
}

void TRUViBancoBocomBBM::LerRetorno240(const TLinhasRetorno&) {
  throw rtl::Exception("Não permitido para o layout deste banco.");
}

void TRUViBancoBocomBBM::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  TRUViBoleto& b = Boleto();
  const TRUViCedente& c = Cedente();
  std::string empresa = c.NomeCedente;
  if (b.ListadeBoletos().Count() > 0 && !b.ListadeBoletos()[0].Sacado.SacadoAvalista.NomeAvalista.empty())
    empresa = b.ListadeBoletos()[0].Sacado.SacadoAvalista.NomeAvalista;
  const rtl::TDateTime data = b.DataArquivo > 0 ? b.DataArquivo : Agora();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      RegistrosCnab()[0], {"01REMESSA01", "COBRANCA", ZerosEsquerda(c.CodigoCedente, 20), empresa, std::to_string(Numero()), fpNome,
                              DataCnab(data, "ddmmyy"), "", CodParametroMovimento(), std::to_string(numeroRemessa),
                              "", "1"})));
}

std::string TRUViBancoBocomBBM::MontaInstrucoesCNAB400(TRUViTitulo& titulo, int registros) {
  if (titulo.Mensagem.Count() < 2) return "";
  std::string nossoNumero, digito;
  MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
  const auto linha = [&](int i) { return i < titulo.Mensagem.Count() ? titulo.Mensagem[i] : std::string(); };
  const TRUViCedente& c = Cedente();
  return MontarRegistro(
      RegistrosCnab()[3],
      {"2", linha(1), linha(2), linha(3), linha(4), DataCnab(titulo.DataDesconto2, "ddmmyy"),
       Centavos(titulo.ValorDesconto2), DataCnab(titulo.DataDesconto3, "ddmmyy"), Centavos(titulo.ValorDesconto3), "",
       DigitosSemZeros(titulo.Carteira()), DigitosSemZeros(c.Agencia()), DigitosSemZeros(c.Conta()), c.ContaDigito,
       nossoNumero, digito, std::to_string(registros + 1)});
}

void TRUViBancoBocomBBM::LerRetorno400(const TLinhasRetorno& retorno) {
  // The base reader checks the file's bank and names it by these while it reads.
  const TRestaurar<std::string> nome(fpNome);
  const TRestaurar<int> numero(fpNumero);
  fpNome = "BoComBBM";
  fpNumero = fpNumeroCorrespondente;
  TRUViBancoBradesco::LerRetorno400(retorno);
}

}  // namespace boleto
