#include "boleto/bancos/banco_alfa.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

struct TMotivosDoTipoAlfa {
  TRUViTipoOcorrencia Tipo;
  std::span<const TMotivo> Motivos;
};

constexpr TOcorrenciaBanco kOcorrenciasAlfa[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação normal"),
    Ocorrencia(7, toRetornoLiquidadoPorConta, "07-Liquidação por conta"),
    Ocorrencia(9, toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"),
    Ocorrencia(10, toRetornoBaixadoInstAgencia, "10-Baixado conforme instruções da Agência"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-Em Ser – Arquivo de títulos pendentes"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"),
    Ocorrencia(16, toRetornoTituloPagoEmCheque, "16-Título Pago em Cheque – Vinculado"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após baixa ou Título não registrado"),
    Ocorrencia(18, toRetornoAcertoDepositaria, "18-Acerto de Depositária"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação Recebimento Instrução Sustação de Protesto"),
    Ocorrencia(21, toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"),
    Ocorrencia(22, toRetornoTituloPagamentoCancelado, "22-Título Com Pagamento Cancelado"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"),
    Ocorrencia(24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada rejeitada por CEP Irregular"),
    Ocorrencia(27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-Débito de tarifas/custas"),
    Ocorrencia(30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"),
    Ocorrencia(32, toRetornoInstrucaoRejeitada, "32-Instrução Rejeitada"),
    Ocorrencia(33, toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados"),
    Ocorrencia(34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"),
    Ocorrencia(35, toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"),
    Ocorrencia(68, toRetornoAcertoDadosRateioCredito, "68-Acerto dos dados do rateio de Crédito"),
    Ocorrencia(69, toRetornoCancelamentoDadosRateio, "69-Cancelamento dos dados do rateio"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasAlfa{
    .Comum = kOcorrenciasAlfa,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

// Movement codes of the detail (columns 109-110), read back the same way.
constexpr TOcorrenciaBanco kMovimentosAlfa[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(7, toRemessaAlterarExclusivoCliente),
    Ocorrencia(8, toRemessaAlterarNumeroTituloBeneficiario),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(10, toRemessaNaoProtestar),
    Ocorrencia(18, toRemessaSustarProtestoBaixarTitulo),
    Ocorrencia(19, toRemessaSustarProtestoManterCarteira),
    Ocorrencia(31, toRemessaAlterarOutrosDados),
};
constexpr TTabelaOcorrencias kTabelaMovimentosAlfa{
    .Comum = kMovimentosAlfa,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosAlfa{
    .Nome = "BANCO ALFA S.A.",
    .Numero = 25,
    .Digito = 2,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 5,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
    .CodParametroMovimento = "32",
    .ModuloMultiplicadorFinal = 7,
    .Ocorrencias = &kTabelaOcorrenciasAlfa,
    .MovimentosLidos = &kTabelaMovimentosAlfa,
    .MovimentosEscritos = &kTabelaMovimentosAlfa,
};

constexpr TMotivo kMotivosAlteracaoOutrosDadosRejeitadaAlfa[] = {
    {1, "01- Código do Banco inválido"},
    {4, "04- Código de ocorrência não permitido para a carteira"},
    {5, "05- Código da ocorrência não numérico"},
    {8, "08- Nosso número inválido"},
    {15, "15- Característica da cobrança incompatível"},
    {16, "16- Data de vencimento inválido"},
    {17, "17- Data de vencimento anterior a data de emissão"},
    {18, "18- Vencimento fora do prazo de operação"},
    {24, "24- Data de emissão Inválida"},
    {29, "29- Valor do desconto maior/igual ao valor do Título"},
    {30, "30- Desconto a conceder não confere"},
    {31, "31- Concessão de desconto já existente ( Desconto anterior )"},
    {33, "33- Valor do abatimento inválido"},
    {34, "34- Valor do abatimento maior/igual ao valor do Título"},
    {38, "38- Prazo para protesto inválido"},
    {39, "39- Pedido de protesto não permitido para o Título"},
    {40, "40- Título com ordem de protesto emitido"},
    {42, "42- Código para baixa/devolução inválido"},
    {60, "60- Movimento para Título não cadastrado"},
    {85, "85- Título com Pagamento Vinculado."},
};
constexpr TMotivo kMotivosBaixadoInstAgenciaAlfa[] = {
    {0, "00- Baixado conforme instrucoes na agencia"},
    {14, "14- Titulo protestado"},
    {15, "15- Titulo excluido"},
    {16, "16- Titulo baixado pelo banco por decurso de prazo"},
    {20, "20- Titulo baixado e transferido para desconto"},
};
constexpr TMotivo kMotivosBaixadoViaArquivoAlfa[] = {
    {10, "10- Baixa comandada pelo cliente"},
};
constexpr TMotivo kMotivosBaixaRejeitadaAlfa[] = {
    {4, "04- Codigo de ocorrencia nao permitido para a carteira"},
    {7, "07- Agencia\\Conta\\Digito invalidos"},
    {8, "08- Nosso numero invalido"},
    {10, "10- Carteira invalida"},
    {15, "15- Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {40, "40- Titulo com ordem de protesto emitido"},
    {42, "42- Codigo para baixa/devolucao via Telebradesco invalido"},
    {60, "60- Movimento para titulo nao cadastrado"},
    {77, "77- Transferencia para desconto nao permitido para a carteira"},
    {85, "85- Titulo com pagamento vinculado"},
};
constexpr TMotivo kMotivosDebitoTarifasAlfa[] = {
    {3, "03- Tarifa de sustação"},
    {4, "04- Tarifa de protesto"},
    {8, "08- Custas de protesto"},
};
constexpr TMotivo kMotivosDesagendamentoDebitoAutomaticoAlfa[] = {
    {81, "81- Tentativas esgotadas, baixado"},
    {82, "82- Tentativas esgotadas, pendente"},
};
constexpr TMotivo kMotivosEntradaRejeitaCEPIrregularAlfa[] = {
    {48, "48- CEP invalido"},
};
constexpr TMotivo kMotivosInstrucaoRejeitadaAlfa[] = {
    {1, "01- Código do Banco inválido"},
    {2, "02- Código do registro detalhe inválido"},
    {4, "04- Código de ocorrência não permitido para a carteira"},
    {5, "05- Código de ocorrência não numérico"},
    {7, "07- Agência/Conta/dígito inválidos"},
    {8, "08- Nosso número inválido"},
    {10, "10- Carteira inválida"},
    {15, "15- Características da cobrança incompatíveis"},
    {16, "16- Data de vencimento inválida"},
    {17, "17- Data de vencimento anterior a data de emissão"},
    {18, "18- Vencimento fora do prazo de operação"},
    {20, "20- Valor do título inválido"},
    {21, "21- Espécie do Título inválida"},
    {22, "22- Espécie não permitida para a carteira"},
    {24, "24- Data de emissão inválida"},
    {28, "28- Código de desconto via Telebradesco inválido"},
    {29, "29- Valor do desconto maior/igual ao valor do Título"},
    {30, "30- Desconto a conceder não confere"},
    {31, "31- Concessão de desconto - Já existe desconto anterior"},
    {33, "33- Valor do abatimento inválido"},
    {34, "34- Valor do abatimento maior/igual ao valor do Título"},
    {36, "36- Concessão abatimento - Já existe abatimento anterior"},
    {38, "38- Prazo para protesto inválido"},
    {39, "39- Pedido de protesto não permitido para o Título"},
    {40, "40- Título com ordem de protesto emitido"},
    {41, "41- Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {42, "42- Código para baixa/devolução inválido"},
    {45, "45- Nome do Sacado não informado"},
    {46, "46- Tipo/número de inscrição do Sacado inválidos"},
    {47, "47- Endereço do Sacado não informado"},
    {48, "48- CEP Inválido"},
    {50, "50- CEP referente a um Banco correspondente"},
    {53, "53- Tipo de inscrição do sacador avalista inválidos"},
    {60, "60- Movimento para Título não cadastrado"},
    {77, "77- Transferência para desconto não permitido para a carteira"},
    {85, "85- Título com pagamento vinculado"},
    {86, "86- Seu número inválido"},
};
constexpr TMotivo kMotivosLiquidadoAlfa[] = {
    {0, "00- Titulo pago com dinheiro"},
    {15, "15- Titulo pago com cheque"},
};
constexpr TMotivo kMotivosLiquidadoAposBaixaOuNaoRegistroAlfa[] = {
    {0, "00- Pago com dinheiro"},
    {15, "15- Pago com cheque"},
};
constexpr TMotivo kMotivosLiquidadoEmCartorioAlfa[] = {
    {0, "00- Pago com dinheiro"},
    {15, "15- Pago com cheque"},
};
constexpr TMotivo kMotivosRegistroConfirmadoAlfa[] = {
    {0, "00-Ocorrencia aceita"},
    {1, "01-Codigo de banco inválido"},
    {4, "04-Cod. movimentacao nao permitido p/ a carteira"},
    {15, "15-Caracteristicas de Cobranca Imcompativeis"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {21, "21-Espécie do Título inválido"},
    {24, "24-Data da emissão inválida"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido para protesto não permitido para título"},
    {43, "43-Prazo para baixa e devolução inválido"},
    {45, "45-Nome do Sacado inválido"},
    {46, "46-Tipo/num. de inscrição do Sacado inválidos"},
    {47, "47-Endereço do Sacado não informado"},
    {48, "48-CEP invalido"},
    {50, "50-CEP referente a Banco correspondente"},
    {53, "53-Nº de inscrição do Sacador/avalista inválidos (CPF/CNPJ)"},
    {54, "54-Sacador/avalista não informado"},
    {67, "67-Débito automático agendado"},
    {68, "68-Débito não agendado - erro nos dados de remessa"},
    {69, "69-Débito não agendado - Sacado não consta no cadastro de autorizante"},
    {70, "70-Débito não agendado - Cedente não autorizado pelo Sacado"},
    {71, "71-Débito não agendado - Cedente não participa da modalidade de débito automático"},
    {72, "72-Débito não agendado - Código de moeda diferente de R$"},
    {73, "73-Débito não agendado - Data de vencimento inválida"},
    {75, "75-Débito não agendado - Tipo do número de inscrição do sacado debitado inválido"},
    {76, "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as empresas cadastradas nessa condição"},
    {86, "86-Seu número do documento inválido"},
    {89, "89-Email sacado nao enviado - Titulo com debito automatico"},
    {90, "90-Email sacado nao enviado - Titulo com cobranca sem registro"},
};
constexpr TMotivo kMotivosRegistroRecusadoAlfa[] = {
    {2, "02– Código do registro detalhe inválido"},
    {3, "03– Código da ocorrência inválida"},
    {4, "04– Código de ocorrência não permitida para a carteira"},
    {5, "05– Código de ocorrência não numérico"},
    {7, "07– Agência/conta/Digito - |Inválido"},
    {8, "08– Nosso número inválido"},
    {9, "09– Nosso número duplicado"},
    {10, "10– Carteira inválida"},
    {16, "16– Data de vencimento inválida"},
    {18, "18– Vencimento fora do prazo de operação"},
    {20, "20– Valor do Título inválido"},
    {21, "21– Espécie do Título inválida"},
    {22, "22– Espécie não permitida para a carteira"},
    {24, "24– Data de emissão inválida"},
    {38, "38– Prazo para protesto inválido"},
    {44, "44– Agência Cedente não prevista"},
    {50, "50– CEP irregular - Banco Correspondente"},
    {63, "63– Entrada para Título já cadastrado"},
    {65, "65– Título rejeitado na operação - Cevar."},
    {68, "68– Débito não agendado – erro nos dados de remessa"},
    {69, "69– Débito não agendado – Sacado não consta no cadastro de autorizante"},
    {70, "70– Débito não agendado – Cedente não autorizado pelo Sacado"},
    {71, "71– Débito não agendado – Cedente não participa do débito Automático"},
    {72, "72– Débito não agendado – Código de moeda diferente de R$"},
    {73, "73– Débito não agendado – Data de vencimento inválida"},
    {74, "74– Débito não agendado – Conforme seu pedido, Título não registrado"},
    {75, "75– Débito não agendado – Tipo de número de inscrição do debitado inválido"},
};
constexpr TMotivosDoTipoAlfa kMotivosPorTipoAlfa[] = {
    {toRetornoAlteracaoOutrosDadosRejeitada, kMotivosAlteracaoOutrosDadosRejeitadaAlfa},
    {toRetornoBaixadoInstAgencia, kMotivosBaixadoInstAgenciaAlfa},
    {toRetornoBaixadoViaArquivo, kMotivosBaixadoViaArquivoAlfa},
    {toRetornoBaixaRejeitada, kMotivosBaixaRejeitadaAlfa},
    {toRetornoDebitoTarifas, kMotivosDebitoTarifasAlfa},
    {toRetornoDesagendamentoDebitoAutomatico, kMotivosDesagendamentoDebitoAutomaticoAlfa},
    {toRetornoEntradaRejeitaCEPIrregular, kMotivosEntradaRejeitaCEPIrregularAlfa},
    {toRetornoInstrucaoRejeitada, kMotivosInstrucaoRejeitadaAlfa},
    {toRetornoLiquidado, kMotivosLiquidadoAlfa},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, kMotivosLiquidadoAposBaixaOuNaoRegistroAlfa},
    {toRetornoLiquidadoEmCartorio, kMotivosLiquidadoEmCartorioAlfa},
    {toRetornoRegistroConfirmado, kMotivosRegistroConfirmadoAlfa},
    {toRetornoRegistroRecusado, kMotivosRegistroRecusadoAlfa},
};

constexpr TEspecieBanco kEspeciesAlfa[] = {{"DM", "01"}, {"NP", "02"}, {"RC", "03"}, {"NS", "04"}, {"CH", "05"}};

// Detail (type 1), CNAB 400 — Banco Alfa, "Cobrança CNAB 400".
constexpr TCampoCnab kDetalhe400Alfa[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 20, 'X', "Brancos"},
    {21, 21, '9', "Zero"},
    {22, 24, '9', "Carteira"},
    {25, 29, '9', "Agência"},
    {30, 36, '9', "Conta"},
    {37, 37, 'X', "Dígito da conta"},
    {38, 62, 'X', "Uso da empresa"},
    {63, 65, '9', "Código do banco"},
    {66, 70, '9', "Zeros"},
    {71, 81, '9', "Nosso número"},
    {82, 82, 'X', "Dígito do nosso número"},
    {83, 92, '9', "Desconto por dia de antecipação"},
    {93, 93, '9', "Emissão do boleto"},
    {94, 94, 'X', "Branco"},
    {95, 104, 'X', "Operação"},
    {105, 108, 'X', "Brancos"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Banco cobrador"},
    {143, 147, '9', "Agência depositária"},
    {148, 149, 'X', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 160, '9', "Instruções"},
    {161, 173, '9', "Juros de mora por dia"},
    {174, 179, '9', "Data limite para desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, 'X', "CNPJ/CPF do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Brancos"},
    {327, 334, '9', "CEP do sacado"},
    {335, 349, 'X', "CNPJ/CPF do sacador/avalista"},
    {350, 351, 'X', "Brancos"},
    {352, 394, 'X', "Nome do sacador/avalista"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Message (type 2), CNAB 400 — same layout.
constexpr TCampoCnab kMensagem400Alfa[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 81, 'X', "Mensagem 1"},
    {82, 161, 'X', "Mensagem 2"},
    {162, 241, 'X', "Mensagem 3"},
    {242, 321, 'X', "Mensagem 4"},
    {322, 366, 'X', "Brancos"},
    {367, 369, '9', "Carteira"},
    {370, 374, '9', "Agência"},
    {375, 381, '9', "Conta"},
    {382, 382, '9', "Dígito da conta"},
    {383, 393, '9', "Nosso número"},
    {394, 394, 'X', "Dígito do nosso número"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TRegistroCnab kDetalheAlfa{"Transação", 400, Marca400('1'), kDetalhe400Alfa};
constexpr TRegistroCnab kMensagemAlfa{"Mensagem", 400, Marca400('2'), kMensagem400Alfa};

std::string LinhaMensagemAlfa(const rtl::TStringList& m, int i) {
  return i < m.Count() ? rtl::RemoveAccents(m[i]) : "";
}

}  // namespace

std::string NumeroDeDigitos(const std::string& texto, int largura) {
  std::string d = SemZerosEsquerda(rtl::OnlyNumber(texto));
  if (d.empty()) d = "0";
  return static_cast<int>(d.size()) >= largura ? d : ZerosEsquerda(d, largura);
}

TRUViBancoAlfa::TRUViBancoAlfa(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosAlfa) {}

std::span<const TRegistroCnab> TRUViBancoAlfa::RegistrosCnab() const {
  static const TRegistroCnab kRegistros[] = {RegistrosGenericos400()[0], kDetalheAlfa, kMensagemAlfa,
                                             RegistrosGenericos400()[1]};
  return kRegistros;
}

std::string TRUViBancoAlfa::GetLocalPagamento() { return "Pagável em qualquer Banco, mesmo após o vencimento."; }

std::string TRUViBancoAlfa::MontarCarteiraNossoNumero(TRUViTitulo& titulo) {
  const std::string& c = titulo.Carteira();
  const bool semCarteira = c == "11" || c == "21" || c == "31" || c == "41";
  return (semCarteira ? std::string("00") : c) + ZerosEsquerda(titulo.NossoNumero(), 11);
}

std::string TRUViBancoAlfa::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  std::string nossoNumero, digito;
  MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
  const TRUViCedente& c = Cedente();
  return NumeroDeDigitos(c.Agencia(), 4) + NumeroDeDigitos(titulo.Carteira(), 2) + NumeroDeDigitos(nossoNumero, 10) + digito +
         ZerosEsquerda(rtl::RightStr(c.Conta(), 7) + c.ContaDigito, 7) + "0";
}

std::string TRUViBancoAlfa::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return NumeroDeDigitos(titulo.NossoNumero(), 10) + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoAlfa::MontarCampoCodigoCedente(TRUViTitulo&) {
  return NumeroDeDigitos(Cedente().Agencia(), 4) + "/" + NumeroDeDigitos(Cedente().Conta(), 7) + Cedente().ContaDigito;
}

std::string TRUViBancoAlfa::DefineEspecieDoc(TRUViTitulo& titulo) {
  const TEspecieBanco* e = ProcurarEspecie(kEspeciesAlfa, rtl::Trim(titulo.EspecieDoc));
  return e ? std::string(e->Codigo) : "99";
}

std::string TRUViBancoAlfa::DefineCodigoMovimentoRemessa(TRUViTitulo& titulo) {
  const rtl::TDateTime vencimento = rtl::DateOf(titulo.Vencimento());
  const std::string instrucao1 = ZerosEsquerda(rtl::Trim(titulo.Instrucao1), 2);
  if (titulo.DataProtesto > 0 && rtl::DateOf(titulo.DataProtesto) > vencimento)
    return (instrucao1 == "00" ? "06" : instrucao1) +
           DiasCnab(titulo, DiasEntre(vencimento, titulo.DataProtesto), 2, "DataProtesto");
  if (TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo) == "31") return "9999";
  const std::string instrucao2 = ZerosEsquerda(rtl::Trim(titulo.Instrucao2), 2);
  if (titulo.DataBaixa > 0 && rtl::DateOf(titulo.DataBaixa) > vencimento)
    return instrucao2 + DiasCnab(titulo, DiasEntre(vencimento, titulo.DataBaixa), 2, "DataBaixa");
  return instrucao1 + instrucao2;
}

std::string TRUViBancoAlfa::MontaInstrucoesCNAB400(TRUViTitulo& titulo, int registros) {
  const rtl::TStringList& m = titulo.Mensagem;
  if (m.Count() < 2) return "";
  std::string nossoNumero, digito;
  MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
  const TRUViCedente& c = Cedente();
  return MontarRegistro(kMensagemAlfa,
                        {"2", LinhaMensagemAlfa(m, 1), LinhaMensagemAlfa(m, 2), LinhaMensagemAlfa(m, 3),
                         LinhaMensagemAlfa(m, 4), "", NumeroDeDigitos(rtl::Trim(titulo.Carteira()), 3),
                         NumeroDeDigitos(c.Agencia(), 5), NumeroDeDigitos(c.Conta(), 7), NumeroDeDigitos(c.ContaDigito, 1),
                         nossoNumero, digito, std::to_string(registros + 1)});
}

std::string TRUViBancoAlfa::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasAlfa, LayoutRemessa(), tipo);
}

std::string TRUViBancoAlfa::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  for (const TMotivosDoTipoAlfa& m : kMotivosPorTipoAlfa)
    if (m.Tipo == tipo)
      if (const TMotivo* motivo = ProcurarMotivo(m.Motivos, codMotivo)) return std::string(motivo->Texto);
  return MotivoNaoListado(codMotivo, 2);
}

void TRUViBancoAlfa::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  std::string nossoNumero, digito;
  MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
  const std::string inscricao = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0) && titulo.DataDesconto > 0;
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kDetalheAlfa,
      {"1", "", "0", NumeroDeDigitos(rtl::Trim(titulo.Carteira()), 3), NumeroDeDigitos(c.Agencia(), 5),
       NumeroDeDigitos(c.Conta(), 7), ZerosEsquerda(rtl::Trim(c.ContaDigito), 1), titulo.SeuNumero, "025", "00000",
       nossoNumero, digito, Centavos(titulo.ValorDescontoAntDia), titulo.CarteiraEnvio != tceCedente ? "1" : "2", "",
       c.Operacao, "",
       MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome),
       titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "000",
       "00000", DefineEspecieDoc(titulo), titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyy"),
       DefineCodigoMovimentoRemessa(titulo), Centavos(titulo.ValorMoraJuros),
       desconto ? DataCnab(titulo.DataDesconto, "ddmmyy") : "000000", Centavos(titulo.ValorDesconto),
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), inscricao, ZerosEsquerda(Documento(s.CNPJCPF), 14),
       s.NomeSacado, s.Logradouro + " " + s.Numero + " " + s.Complemento, "", rtl::OnlyNumber(s.CEP),
       ZerosEsquerda(Documento(s.SacadoAvalista.CNPJCPF), 15), "", s.SacadoAvalista.NomeAvalista,
       std::to_string(remessa.Count() + 1)})));
  const std::string mensagem = MontaInstrucoesCNAB400(titulo, remessa.Count());
  if (!mensagem.empty()) remessa.Add(rtl::UpperCase(mensagem));
}

void TRUViBancoAlfa::LerRetorno400(const TLinhasRetorno& retorno) {
  // The return's first detail carries the agency in four columns (26-29).
  TRestaurar<int> tamanhoAgencia(fpTamanhoAgencia);
  fpTamanhoAgencia = 4;
  TRUViBancoClass::LerRetorno400(retorno);
}

}  // namespace boleto
